// ZelAbiCall(fn, result, argc, argv, misalign): calls fn(result, argc, argv)
// as foreign code may: cdecl, with EBX, ESI, EDI and EBP holding markers, the
// direction flag clear, and ESP at misalign mod 16 (0, 4, 8 or 12) at the
// call. Afterwards zel_abi_seen holds the registers as fn left them, the ESP
// it should have left, and the flags. One call at a time: the record is the
// thunk's own, so that it is found again whatever fn did to the registers.
        .intel_syntax noprefix

        .data
        .globl _zel_abi_seen
        .balign 4
_zel_abi_seen:                  // frame, expected ESP, EBX, ESI, EDI, EBP, ESP, EFLAGS
        .fill 8, 4, 0

        .text
        .globl _ZelAbiCall
_ZelAbiCall:
        push ebp
        push ebx
        push esi
        push edi
        mov dword ptr [_zel_abi_seen], esp
        mov eax, [esp + 20]     // fn
        mov ebx, [esp + 24]     // result
        mov esi, [esp + 28]     // argc
        mov edi, [esp + 32]     // argv
        mov edx, [esp + 36]     // misalign
        // ESP after the three pushes below: 16n + misalign.
        and esp, -16
        sub esp, 64
        add esp, edx
        add esp, 12
        mov dword ptr [_zel_abi_seen + 4], esp
        push edi
        push esi
        push ebx
        mov ebx, 0xB1B2B3B4
        mov esi, 0x51525354
        mov edi, 0xD1D2D3D4
        mov ebp, 0xE1E2E3E4
        cld
        call eax
        add esp, 12
        // Before anything else can change them.
        mov dword ptr [_zel_abi_seen + 8], ebx
        mov dword ptr [_zel_abi_seen + 12], esi
        mov dword ptr [_zel_abi_seen + 16], edi
        mov dword ptr [_zel_abi_seen + 20], ebp
        mov dword ptr [_zel_abi_seen + 24], esp
        mov esp, dword ptr [_zel_abi_seen]
        pushfd
        pop eax
        mov dword ptr [_zel_abi_seen + 28], eax
        pop edi
        pop esi
        pop ebx
        pop ebp
        ret
