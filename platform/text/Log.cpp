/*
 * Appends printf-formatted, time-stamped lines to a log file whose path SetLogFolder sets, falling
 * back to a file in the cache folder while no path is set or that file cannot be opened. The path
 * and the offset where the next line starts live in one lazily built LogState and are used only
 * under its mutex. Each line reopens the file, seeks to that offset (or to the wrap target),
 * writes, records the new offset and closes the file.
 */
#include "platform/text/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "system/os/Folders.h"
#include "system/os/LocalTime.h"

namespace {

// Compared with the offset after the previous line: a line ending at byte 102401 sends the next
// one to byte 51200 behind the banner, after which the offset is small again and writing goes on
// from there; older bytes past it stay in the file.
constexpr long kWrapThreshold = 102400;
constexpr long kWrapTarget = 51200;
// The buffer size, so vsnprintf truncates text to 19998 characters.
constexpr int kTextLimit = 19999;
constexpr char kWrapBanner[] =
    "\n\n\n\n ****************** LOG WRAP AROUND ******************\n\n\n\n";

// The path is kept as std::string: TString records are not shared across threads.
struct LogState {
  std::mutex mutex;
  std::string path;
  // Kept here because the file is closed after every line.
  long writePosition = 0;
};

LogState& State() {
  static LogState state;
  return state;
}

// The form of the C library's ctime, without its line feed.
std::string TimeStamp() {
  const sys::LocalDateTime local = sys::LocalNow();
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char stamp[64];
  // Month is taken as 1-based: 1 gives index 0, "Jan", and 12 gives 11, "Dec"; "%3d" pads the day,
  // as in "Jun  5".
  std::snprintf(stamp, sizeof stamp, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[local.weekday % 7],
                kMonths[(local.month + 11) % 12], local.day, local.hour, local.minute, local.second, local.year);
  return stamp;
}

FILE* OpenForUpdate(const char* path) {
  // "r+" keeps earlier lines and allows seeking but fails on a missing file; only then does "w"
  // create it, since opening with "w" first would empty the log on every line.
  FILE* file = std::fopen(path, "r+");
  return file ? file : std::fopen(path, "w");
}

FILE* OpenLogFile(const std::string& path) {
  // An empty path means no folder was set yet; the fallback is also used when the set path cannot
  // be opened, and the result may still be null.
  FILE* file = path.empty() ? nullptr : OpenForUpdate(path.c_str());
  if (file) return file;
  sys::MakeFolders(sys::CacheFolder());
  return OpenForUpdate(GetFallbackLogPath().CStr());
}

std::string FormatText(const char* format, va_list arguments) {
  char text[kTextLimit];
  std::vsnprintf(text, sizeof text, format, arguments);
  return text;
}

// One time-stamped line at the write position; past the threshold writing
// goes on behind the banner.
void WriteLogLine(const char* text) {
  const std::string line = TimeStamp() + ": " + text + "\n";
  LogState& state = State();
  // Only the file work is locked; formatting and the time stamp happen before.
  std::lock_guard lock(state.mutex);
  FILE* file = OpenLogFile(state.path);
  if (!file) return;
  if (state.writePosition > kWrapThreshold) {
    std::fseek(file, kWrapTarget, SEEK_SET);
    std::fputs(kWrapBanner, file);
  } else {
    std::fseek(file, state.writePosition, SEEK_SET);
  }
  std::fwrite(line.data(), 1, line.size(), file);
  // The end of this line becomes the start of the next.
  state.writePosition = std::ftell(file);
  std::fflush(file);
  std::fclose(file);
}

}  // namespace

void SetLogFolder(const TString& folder) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  sys::MakeFolders(folder.CStr());
  state.path = std::string(folder.CStr()) + "/logfile.txt";
  // Deletes any earlier log at that path, so the first line starts a fresh file at offset 0.
  std::remove(state.path.c_str());
  state.writePosition = 0;
}

TString GetLogPath() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  return TString(state.path.c_str());
}

TString GetFallbackLogPath() { return TString((sys::CacheFolder() + "/ostrivance.log").c_str()); }

void LogPrintf(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const std::string text = FormatText(format, arguments);
  va_end(arguments);
  WriteLogLine(text.c_str());
}

void LogAndPrintError(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const std::string text = FormatText(format, arguments);
  va_end(arguments);
  WriteLogLine(text.c_str());
  std::fprintf(stderr, "%s\n", text.c_str());
}
