// A fixed pool of worker threads for the commands that do input and output.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace brenvale {

class WorkerPool {
 public:
  explicit WorkerPool(std::size_t threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues a task; tasks posted after shutdown() are dropped. True when a
  // worker is free to take it at once (none busy with it or with a task
  // queued before it).
  bool post(std::function<void()> task);
  // Finishes the queued tasks and joins the threads. Idempotent.
  void shutdown();

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::size_t busy_ = 0;  // workers running a task
  std::vector<std::thread> threads_;
};

}  // namespace brenvale
