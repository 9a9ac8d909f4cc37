#pragma once

#include "services/mmo/database/database_cache.h"

#include <memory>

namespace Korvane {

/// The in-memory cache of the server roles: 21 tables, each behind a lock of its own, created empty. A read and the
/// write that follows it (the keep rule of a character store, the field setters, making a map's building table) are
/// one step under that table's lock. The records shared with callers are not guarded: a caller who changes one while
/// others read it must order that itself. Buildings are kept per (channel, map name) pair.
class LocalDatabaseCache : public IDatabaseCache {
public:
    LocalDatabaseCache();
    ~LocalDatabaseCache() override;
    LocalDatabaseCache(const LocalDatabaseCache&) = delete;
    LocalDatabaseCache& operator=(const LocalDatabaseCache&) = delete;

    KORVANE_DATABASE_CACHE_OPERATIONS(override)

private:
    struct Tables;
    std::unique_ptr<Tables> _tables;
};

}  // namespace Korvane
