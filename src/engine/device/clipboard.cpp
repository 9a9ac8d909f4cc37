/*
 * Writes text to a mutex-guarded buffer in the process and, while SDL's video subsystem is up, to
 * SDL's clipboard too. Reads ask SDL first and fall back to the buffer when video is down or SDL
 * returns null.
 */
#include "engine/device/clipboard.h"

#include <SDL.h>
#include <mutex>

namespace Engine::Clipboard {

namespace clipboard {

struct Buffer {
    std::mutex mutex;
    std::string text;
};

Buffer& Local()
{
    static Buffer buffer;
    return buffer;
}

bool SystemClipboard()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace clipboard

void SetText(std::string_view text)
{
    // Both keep the text: the buffer answers if the window system goes away.
    {
        // The inner scope releases the lock before SDL is called.
        std::lock_guard lock(clipboard::Local().mutex);
        clipboard::Local().text = std::string(text);
    }
    if (clipboard::SystemClipboard())
        SDL_SetClipboardText(std::string(text).c_str());
}

std::string GetText()
{
    if (clipboard::SystemClipboard()) {
        if (char* text = SDL_GetClipboardText()) {
            // SDL allocated this text, so it is copied before SDL_free releases it.
            std::string copy(text);
            SDL_free(text);
            return copy;
        }
    }
    std::lock_guard lock(clipboard::Local().mutex);
    return clipboard::Local().text;
}

bool HasText()
{
    return !GetText().empty();
}

}  // namespace Engine::Clipboard
