#pragma once
// The game's archive as the voice preview sees it: voice N is the catalogue's
// "N.wav", copied into the catalogue's private temporary folder.

#include "rez/RezCatalog.h"
#include "voice/VoicePreview.h"

namespace jibeloom {

class CCatalogVoices final : public IVoiceArchive {
public:
    // The catalogue must outlive this.
    explicit CCatalogVoices(CRezCatalog& catalog) : m_catalog(catalog) {}

    bool HasVoice(int voiceId) const override;
    std::optional<CMessage> Unavailable() const override { return m_catalog.NoArchiveMessage(); }
    // "Voice 10002 is not in Vantelle2.rez.", the archive named as found on disk.
    CMessage MissingVoiceMessage(int voiceId) const override;
    VoiceCopy CopyVoice(int voiceId) override;
    void RemoveCopies() override;

private:
    CRezCatalog& m_catalog;
};

}  // namespace jibeloom
