#pragma once

#include <optional>
#include <string>
#include <string_view>

// The heap and the code on the kernel's large pages. A frame of the game reads some part of over a thousand entities
// spread through a few hundred megabytes, through megabytes of code, and on pages of 4 KiB a good part of that time
// goes on finding the pages. The C library backs its heap with large pages only when asked in its settings in the
// environment, which it reads once at start, so the program, when asking would help, starts itself again in place
// with them; its code is mapped on large pages by asking the kernel once it runs.
namespace Engine::LargePages {

/// The kernel's policy for large pages, from /sys/kernel/mm/transparent_hugepage/enabled.
enum class KernelPolicy { Unknown, Never, WhenAsked, Always };

KernelPolicy ParseKernelPolicy(std::string_view enabledFile);  ///< The text of that file: the chosen word is bracketed.
KernelPolicy ReadKernelPolicy();

/// The C library's settings to start again with, or nothing when the program should go on as it is: only a kernel
/// that gives large pages when asked gains, and settings that already speak of the heap's large pages are the
/// user's (or this program's own, after starting again), left as they are.
std::optional<std::string> SettingsToStartWith(std::optional<std::string_view> current, KernelPolicy policy);

/// Starts the program again in place (same process, same arguments) with the heap on large pages when that helps
/// and the C library and the build allow it; returns when it does not or cannot, leaving the environment as it was.
/// Call first in main, before any thread or file exists.
void StartOnLargePagesIfUseful(char** argv);

/// Asks the kernel to map the program's own code on large pages, where it is laid out for them (its segments aligned
/// to 2 MiB) and the kernel's policy is not never: the frame runs through some megabytes of code.
void PutCodeOnLargePages();

}  // namespace Engine::LargePages
