// The default window icon: the pixels of icons/32x32.png, decoded at build
// time (host/tools/embed_files.cpp) into 8-bit RGBA rows from the top.
#pragma once

#include <cstdint>
#include <span>

namespace brenvale::config {

struct WindowIcon {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::span<const unsigned char> rgba;  // width * height * 4 bytes
};

const WindowIcon& default_window_icon();

}  // namespace brenvale::config
