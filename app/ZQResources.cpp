/*
 * Builds the candidate paths from the executable's own location, so the working directory plays no
 * part.
 */
#include "ZQResources.h"

#include <filesystem>
#include <system_error>

ZQOptText ZQResources::pathForResource(const ZQText& name, const ZQText& type) {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  const std::filesystem::path folder = executable.parent_path();
  const std::string file = toUtf8(name) + "." + toUtf8(type);
  for (const std::filesystem::path& candidate : {folder / file, folder / ".." / "share" / "fernlow" / file}) {
    // With an error code, a missing file gives false instead of throwing, and the next folder is
    // tried.
    if (std::filesystem::is_regular_file(candidate, error))
      return fromUtf8(candidate.lexically_normal().string());
  }
  return std::nullopt;
}
