// Runs a function on several threads at once and waits for all of them: Win32
// threads on Windows, as a host there makes them, std::thread natively. The
// function runs only once every thread has started, so that a body waiting
// for all of them cannot wait for one that never came; a thread that cannot
// start fails the test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <future>
#include <system_error>
#include <thread>
#endif

#if defined(_WIN32)
struct ThreadStart {
  const std::function<void(int)>* body;
  int index;
  HANDLE go;                // set once every thread has started, or one could not
  const bool* all_started;  // read after go is set
};

inline DWORD WINAPI RunThreadStart(LPVOID arg) {
  const auto* start = static_cast<const ThreadStart*>(arg);
  WaitForSingleObject(start->go, INFINITE);
  if (*start->all_started) (*start->body)(start->index);
  return 0;
}

// body(0) to body(count - 1), each on a thread of its own.
inline void RunThreads(int count, const std::function<void(int)>& body) {
  bool all_started = false;
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(go, nullptr) << "no event for the threads: error " << GetLastError();
  std::vector<ThreadStart> starts;
  starts.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) starts.push_back({&body, i, go, &all_started});
  std::vector<HANDLE> handles;
  for (ThreadStart& start : starts) {
    HANDLE handle = CreateThread(nullptr, 0, RunThreadStart, &start, 0, nullptr);
    if (handle == nullptr) {
      ADD_FAILURE() << "thread " << start.index << " of " << count << " did not start: error "
                    << GetLastError();
      break;
    }
    handles.push_back(handle);
  }
  all_started = static_cast<int>(handles.size()) == count;
  SetEvent(go);
  // One at a time: WaitForMultipleObjects waits on at most 64.
  for (HANDLE handle : handles) {
    WaitForSingleObject(handle, INFINITE);
    CloseHandle(handle);
  }
  CloseHandle(go);
}

#else

// body(0) to body(count - 1), each on a thread of its own.
inline void RunThreads(int count, const std::function<void(int)>& body) {
  std::promise<bool> go;
  const std::shared_future<bool> all_started = go.get_future().share();
  std::vector<std::thread> threads;
  threads.reserve(static_cast<size_t>(count));
  try {
    for (int i = 0; i < count; ++i) {
      threads.emplace_back([&body, all_started, i] {
        if (all_started.get()) body(i);
      });
    }
  } catch (const std::system_error& error) {
    ADD_FAILURE() << "thread " << threads.size() << " of " << count
                  << " did not start: " << error.what();
  }
  go.set_value(static_cast<int>(threads.size()) == count);
  for (std::thread& thread : threads) thread.join();
}

#endif
