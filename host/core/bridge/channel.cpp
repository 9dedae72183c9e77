/*
 * Treats arguments that are no object, and a missing or null key, as no channel.
 */
#include "core/bridge/channel.h"

namespace brenvale {

std::optional<std::int64_t> optional_channel(const Json& args, std::string_view key) {
  if (!args.is_object()) return std::nullopt;
  auto it = args.find(key);
  if (it == args.end() || it->is_null()) return std::nullopt;
  // A number written as 3.0 is refused too, as it parses to a floating-point value.
  if (!it->is_number_integer()) {
    throw CommandError("invalid args `" + std::string(key) + "`: expected a channel number");
  }
  return it->get<std::int64_t>();
}

}  // namespace brenvale
