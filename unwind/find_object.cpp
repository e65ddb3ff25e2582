// The unwinder's lookup of the module a code address lies in, for the
// programs that link GCC's unwinder in (cmake/glibc-only.cmake). That
// unwinder calls _dl_find_object, which glibc has only from 2.35 on; this
// one, bound at link time in place of glibc's, finds the same through
// dl_iterate_phdr, which every glibc has, so that exceptions unwind on
// 2.34 too.
#include <dlfcn.h>
#include <link.h>

#include <cstdint>

namespace {

// The loader gives addresses as integers; glibc's lookup gives pointers.
void* Pointer(std::uintptr_t address) {
  return reinterpret_cast<void*>(address);  // NOLINT(performance-no-int-to-ptr)
}

struct Search {
  std::uintptr_t address;
  dl_find_object* result;
};

// 1 when the module of info maps address: then result holds its bounds and
// its unwind table (PT_GNU_EH_FRAME), as glibc's own lookup gives them.
int Visit(dl_phdr_info* info, std::size_t, void* data) {
  auto* search = static_cast<Search*>(data);
  std::uintptr_t start = UINTPTR_MAX;
  std::uintptr_t end = 0;
  bool inside = false;
  void* eh_frame = nullptr;
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    const std::uintptr_t at = info->dlpi_addr + segment.p_vaddr;
    if (segment.p_type == PT_LOAD) {
      start = at < start ? at : start;
      end = at + segment.p_memsz > end ? at + segment.p_memsz : end;
      inside = inside || (search->address >= at && search->address - at < segment.p_memsz);
    } else if (segment.p_type == PT_GNU_EH_FRAME) {
      eh_frame = Pointer(at);
    }
  }
  if (!inside) return 0;
  *search->result = {};
  search->result->dlfo_map_start = Pointer(start);
  search->result->dlfo_map_end = Pointer(end);
  search->result->dlfo_eh_frame = eh_frame;
  return 1;
}

}  // namespace

// 0 and the module's table when a module maps address, else -1.
extern "C" int _dl_find_object(void* address, dl_find_object* result) noexcept {
  Search search{reinterpret_cast<std::uintptr_t>(address), result};
  return dl_iterate_phdr(Visit, &search) != 0 ? 0 : -1;
}
