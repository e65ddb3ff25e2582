# The five host operations as a host may serve them within the convention:
# each runs the stand-in's own operation, then overwrites its own argument
# slots and leaves junk in ECX and EDX. Results a plug-in must not examine
# (QVReadString, QVWriteInt2) come back as 0; a nonzero DBGetVar or
# QVFindVar result comes back as a nonzero value whose low half is zero.
        .intel_syntax noprefix
        .text

.macro HOSTILE name, args, served, result
        .globl _\name
_\name:
        push ebp
        mov ebp, esp
        .set slot, \args
        .rept \args
        push dword ptr [ebp + 4 + 4 * slot]
        .set slot, slot - 1
        .endr
        call _\served
        add esp, 4 * \args
        .set slot, \args
        .rept \args
        mov dword ptr [ebp + 4 + 4 * slot], 0xDEAD0000 + slot
        .set slot, slot - 1
        .endr
        mov ecx, 0xC1C2C3C4
        mov edx, 0xD5D6D7D8
        .ifc \result, ignored
        xor eax, eax
        .endif
        .ifc \result, nonzero
        test eax, eax
        jz 1f
        mov eax, 0xA5A50000
1:
        .endif
        pop ebp
        ret
.endm

        HOSTILE DBGetVar, 2, QvxServedDBGetVar, nonzero
        HOSTILE QVFindVar, 4, QvxServedQVFindVar, nonzero
        HOSTILE QVReadInt, 1, QvxServedQVReadInt, exact
        HOSTILE QVReadString, 3, QvxServedQVReadString, ignored
        HOSTILE QVWriteInt2, 6, QvxServedQVWriteInt2, ignored

        .section .drectve
        .ascii " -export:DBGetVar -export:QVFindVar -export:QVReadInt"
        .ascii " -export:QVReadString -export:QVWriteInt2"
