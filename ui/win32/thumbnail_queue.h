#pragma once

// The thumbnails of the window of all IDs, decoded on a thread of their own so that the window
// opens at once and paints them as they come. The thread reads and decodes the texture archives
// (window::MakeThumbnail) into plain memory and nothing else: no window, no GDI object, no COM.
// Each finished thumbnail waits here, and a message posted to the window tells its thread.

#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ball_ids.h"

namespace kestrova::win32 {

/// What a texture file was when its thumbnail was asked for: a thumbnail is decoded again only
/// when the file has changed since.
struct TextureState {
  bool exists = false;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type time;
  friend bool operator==(const TextureState&, const TextureState&) = default;
};

/// The state of the texture archive of ball ID `id` in `dataFolder` now.
TextureState TextureStateOf(const std::filesystem::path& dataFolder, BallId id);

class ThumbnailQueue {
 public:
  /// Decodes for `dataFolder`; each finished thumbnail posts `message` to `window`.
  ThumbnailQueue(std::filesystem::path dataFolder, HWND window, UINT message);
  /// Drops what has not been started and waits for the decode that runs (one archive at most).
  ~ThumbnailQueue();
  ThumbnailQueue(const ThumbnailQueue&) = delete;
  ThumbnailQueue& operator=(const ThumbnailQueue&) = delete;

  /// Asks for the thumbnail of `id` as its texture is in `state`; the thread starts with the
  /// first request.
  void Request(BallId id, const TextureState& state);

  struct Done {
    BallId id;
    TextureState state;  // as it was asked for
    window::Thumbnail thumbnail;
  };
  /// The thumbnails finished since the last call, in order.
  std::vector<Done> Take();

  /// From now on no message is posted (the window is going); call on the window's thread.
  void StopPosting();

 private:
  void Run();

  const std::filesystem::path dataFolder_;
  std::mutex mutex_;
  std::condition_variable wake_;
  HWND window_;  // null once StopPosting() has been called
  const UINT message_;
  bool stop_ = false;
  std::deque<Done> asked_;
  std::vector<Done> done_;
  std::thread thread_;
};

}  // namespace kestrova::win32
