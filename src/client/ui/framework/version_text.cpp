/*
 * Writes the application's version into a label once, in Start, by putting it in place of each {0}
 * of the format.
 */
#include "client/ui/framework/version_text.h"

#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"

DESCRIBE(Korvane::VersionText, Engine::Component, FIELDS(uiText, format));

namespace Korvane {

std::string VersionText::Format(const std::string& format, const std::string& version)
{
    std::string result;
    std::size_t from = 0;
    // The search resumes in the format after the last placeholder, so inserted text is never
    // searched; "v{0} ({0})" with 1.2 gives "v1.2 (1.2)", and a format without a placeholder comes
    // back unchanged.
    for (std::size_t at = format.find("{0}"); at != std::string::npos; at = format.find("{0}", from)) {
        result.append(format, from, at - from);
        result += version;
        from = at + 3;
    }
    result.append(format, from, std::string::npos);
    return result;
}

std::string VersionText::ApplicationVersion()
{
    return DRAVEL_VERSION;
}

void VersionText::Start()
{
    if (!uiText) {
        Engine::Log::Error("VersionText", "{} has no label", DebugName());
        return;
    }
    uiText->SetText(Format(format, ApplicationVersion()));
}

}  // namespace Korvane
