#pragma once

/// The member names of a reward block, in the order the services write them: eight user-currency amounts, then the
/// packed currency, item and unlockable-content texts. For the FIELDS of records that carry one.
#define KORVANE_REWARD_BLOCK_FIELDS                                                                                 \
    softCurrency, hardCurrency, friendCurrency, guildCurrency, equipmentShard, characterShard, petShard, skinShard, \
        currencies, items, unlockableContents
