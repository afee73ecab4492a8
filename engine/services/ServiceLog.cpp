/*
 * Appends requests to one process-wide list, stamped with the game time, and counts them by linear
 * scan.
 */
#include "engine/services/ServiceLog.h"

#include "engine/core/Time.h"

namespace engine {
namespace {
std::vector<ServiceLog::Entry>& Store() {
  static std::vector<ServiceLog::Entry> entries;
  return entries;
}
}  // namespace

void ServiceLog::Record(std::string_view kind, std::string details) {
  Store().push_back({std::string(kind), std::move(details), Time::time});
}

const std::vector<ServiceLog::Entry>& ServiceLog::Entries() { return Store(); }

// The kind must match exactly, the text anywhere in the details; an empty text counts the whole
// kind.
size_t ServiceLog::Count(std::string_view kind, std::string_view text) {
  size_t n = 0;
  for (const auto& e : Store())
    if (e.kind == kind && e.details.find(text) != std::string::npos) ++n;
  return n;
}

void ServiceLog::Clear() { Store().clear(); }

}  // namespace engine
