// Runs a function on several threads at once and waits for all of them: Win32
// threads on Windows, as a host there makes them, std::thread natively.
#pragma once

#include <functional>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <thread>
#endif

#if defined(_WIN32)
struct ThreadStart {
  const std::function<void(int)>* body;
  int index;
};

inline DWORD WINAPI RunThreadStart(LPVOID arg) {
  const auto* start = static_cast<const ThreadStart*>(arg);
  (*start->body)(start->index);
  return 0;
}
#endif

// body(0) to body(count - 1), each on a thread of its own.
inline void RunThreads(int count, const std::function<void(int)>& body) {
#if defined(_WIN32)
  std::vector<ThreadStart> starts;
  for (int i = 0; i < count; ++i) starts.push_back({&body, i});
  std::vector<HANDLE> handles;
  for (ThreadStart& start : starts) {
    HANDLE handle = CreateThread(nullptr, 0, RunThreadStart, &start, 0, nullptr);
    if (handle != nullptr) handles.push_back(handle);
  }
  WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), TRUE, INFINITE);
  for (HANDLE handle : handles) CloseHandle(handle);
#else
  std::vector<std::thread> threads;
  threads.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) threads.emplace_back(body, i);
  for (std::thread& thread : threads) thread.join();
#endif
}
