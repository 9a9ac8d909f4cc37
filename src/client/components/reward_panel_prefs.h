#pragma once

#include "engine/base/date_time.h"

namespace Korvane {

/// When the daily reward panel was last dismissed for the day and when its reward was last claimed. Kept in the
/// player preferences as JSON under "Daily"; a new record holds the zero date-time in every field.
struct DailyDataPrefs {
    Engine::DateTime lastTimeNotShow;
    Engine::DateTime lastTimeClaim;

    /// A missing or unreadable entry gives a new record.
    static DailyDataPrefs Load();
    /// Writes the entry (the preferences file is saved with the others).
    void Save() const;
};

/// When the monthly reward was last claimed; kept under "Monthly" like the daily record.
struct MonthlyDataPrefs {
    Engine::DateTime lastTimeClaim;

    static MonthlyDataPrefs Load();
    void Save() const;
};

}  // namespace Korvane
