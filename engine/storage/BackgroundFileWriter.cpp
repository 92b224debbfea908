#include "engine/storage/BackgroundFileWriter.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Statics.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

namespace {

struct Job {
    uint64_t sequence;
    std::string path;
    BackgroundFileWriter::Producer produce;
    BackgroundFileWriter::Written written;
};

class Pool {
  public:
    Pool() {
        const unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 6u);
        for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { Run(); });
    }
    ~Pool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& w : workers_) w.join();
    }

    void Submit(std::string path, BackgroundFileWriter::Producer produce,
                BackgroundFileWriter::Written written) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(
                {submitted_++, std::move(path), std::move(produce), std::move(written)});
        }
        wake_.notify_one();
    }
    void WaitIdle() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return committed_ == submitted_; });
    }
    int pending() {
        std::lock_guard lock(mutex_);
        return static_cast<int>(submitted_ - committed_);
    }
    std::vector<std::string> TakeFailures() {
        std::lock_guard lock(mutex_);
        return std::exchange(failures_, {});
    }

  private:
    void Run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (queue_.empty()) return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            std::vector<uint8_t> bytes;
            std::string error;
            try {
                bytes = job.produce();
            } catch (const std::exception& e) {
                error = e.what();
            }
            // What the producer held (a mapped read-back) goes back as soon as it is encoded.
            job.produce = nullptr;
            // Jobs leave the queue in order, so the oldest unwritten one is always held by a
            // worker and this wait ends.
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return committed_ == job.sequence; });
            lock.unlock();
            if (bytes.empty()) {
                if (error.empty()) error = "nothing to write";
            } else {
                AtomicFile::WriteQuietly(job.path, bytes.data(), bytes.size(), error);
            }
            if (job.written) job.written(error.empty());
            lock.lock();
            if (!error.empty())
                failures_.push_back(bytes.empty() ? "Couldn't save " + job.path + ": " + error
                                                  : error);
            ++committed_;
            lock.unlock();
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, changed_;
    std::deque<Job> queue_;
    uint64_t submitted_ = 0, committed_ = 0;
    std::vector<std::string> failures_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

Pool& ThePool() {
    static Pool pool;
    static bool hooked = [] {
        PlayerLoop::AddHook(FramePhase::AfterFrame, [] { BackgroundFileWriter::LogFailures(); });
        RegisterStaticReset(&pool, [] {
            pool.WaitIdle();
            pool.TakeFailures();
        });
        return true;
    }();
    (void)hooked;
    return pool;
}

}  // namespace

void BackgroundFileWriter::Submit(std::string path, Producer produce, Written written) {
    ThePool().Submit(std::move(path), std::move(produce), std::move(written));
}

void BackgroundFileWriter::WaitIdle() {
    ThePool().WaitIdle();
    LogFailures();
}

int BackgroundFileWriter::pending() {
    return ThePool().pending();
}

void BackgroundFileWriter::LogFailures() {
    for (const std::string& f : ThePool().TakeFailures()) Log::Error(f);
}

}  // namespace engine
