/*
 * Runs posted tasks on a fixed set of threads, which take them in order of posting. One mutex
 * guards the queue, the stop flag and the busy count, and tasks run outside it.
 */
#include "core/bridge/worker_pool.h"

namespace brenvale {

WorkerPool::WorkerPool(std::size_t threads) {
  if (threads == 0) threads = 1;
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() { shutdown(); }

bool WorkerPool::post(std::function<void()> task) {
  bool free_worker = false;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    // With two threads, one busy and one task queued, 1 + 1 < 2 is false: the free thread is
    // already spoken for.
    free_worker = busy_ + tasks_.size() < threads_.size();
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
  return free_worker;
}

void WorkerPool::shutdown() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ && threads_.empty()) return;
    stopping_ = true;
  }
  wake_.notify_all();
  // Joined without the mutex, which the workers need to finish.
  for (auto& t : threads_) {
    if (t.joinable()) t.join();
  }
  threads_.clear();
}

void WorkerPool::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      // An empty queue here means stopping, so queued tasks are run before a thread ends.
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
      ++busy_;
    }
    task();
    task = nullptr;  // what it holds goes on this thread too
    std::lock_guard lock(mutex_);
    --busy_;
  }
}

}  // namespace brenvale
