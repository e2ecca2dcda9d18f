#pragma once
// What tests look at inside a game session, beyond what its views may ask:
// the catalogue's temporary copies and the player's instance.

#include "session/GameSession.h"

namespace jibeloom {

struct CGameSessionInternals {
    static const CRezCatalog& Catalog(const CGameSession& session) { return session.m_catalog; }
    static CVoicePlayer& Player(CGameSession& session) { return session.m_preview.Player(); }
};

}  // namespace jibeloom
