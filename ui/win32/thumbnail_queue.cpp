#include "thumbnail_queue.h"

#include <system_error>
#include <utility>

#include "layout.h"

namespace kestrova::win32 {

namespace fs = std::filesystem;

TextureState TextureStateOf(const fs::path& dataFolder, BallId id) {
  const fs::path file = ResolvePath(dataFolder, TargetPath(PerIdFile::Texture, id));
  TextureState state;
  std::error_code error;
  state.exists = fs::is_regular_file(file, error);
  if (state.exists) {
    state.size = fs::file_size(file, error);
    state.time = fs::last_write_time(file, error);
  }
  return state;
}

ThumbnailQueue::ThumbnailQueue(fs::path dataFolder, HWND window, UINT message)
    : dataFolder_(std::move(dataFolder)), window_(window), message_(message) {}

ThumbnailQueue::~ThumbnailQueue() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    window_ = nullptr;
    asked_.clear();
  }
  wake_.notify_all();
  if (thread_.joinable())
    thread_.join();
}

void ThumbnailQueue::Request(BallId id, const TextureState& state) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // A later request for the same ID takes the place of one not yet started.
    for (auto it = asked_.begin(); it != asked_.end();) {
      if (it->id == id)
        it = asked_.erase(it);
      else
        ++it;
    }
    asked_.push_back({id, state, {}});
  }
  wake_.notify_one();
  if (!thread_.joinable())
    thread_ = std::thread([this] { Run(); });
}

std::vector<ThumbnailQueue::Done> ThumbnailQueue::Take() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(done_, {});
}

void ThumbnailQueue::StopPosting() {
  const std::lock_guard<std::mutex> lock(mutex_);
  window_ = nullptr;
}

void ThumbnailQueue::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !asked_.empty(); });
    if (stop_)
      return;
    Done job = std::move(asked_.front());
    asked_.pop_front();
    lock.unlock();
    job.thumbnail = window::MakeThumbnail(dataFolder_, job.id);
    lock.lock();
    done_.push_back(std::move(job));
    // Posted under the lock, so that none comes once StopPosting() has returned.
    if (window_)
      PostMessageW(window_, message_, 0, 0);
  }
}

}  // namespace kestrova::win32
