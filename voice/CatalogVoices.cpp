/*
 * Turns voice numbers into the catalogue's file names, 10002 into "10002.wav", and passes lookups,
 * copying and clean-up on to the catalogue, whose messages come back unchanged.
 */
#include "voice/CatalogVoices.h"

#include <string>
#include <utility>

namespace jibeloom {

namespace {

std::string FileName(int voiceId) {
    return std::to_string(voiceId) + ".wav";
}

}  // namespace

bool CCatalogVoices::HasVoice(int voiceId) const {
    // A negative ID is refused here, before the catalogue is asked for a name like "-5.wav".
    return voiceId >= 0 && m_catalog.HasVoice(FileName(voiceId));
}

CMessage CCatalogVoices::MissingVoiceMessage(int voiceId) const {
    return m_catalog.VoiceNotFoundMessage(std::to_string(voiceId));
}

VoiceCopy CCatalogVoices::CopyVoice(int voiceId) {
    if (voiceId < 0) {
        return {{}, MissingVoiceMessage(voiceId)};
    }
    RezExtraction extracted = m_catalog.ExtractVoice(FileName(voiceId));
    if (!extracted) {
        return {{}, std::move(extracted.message)};
    }
    return {std::move(extracted.path), {}};
}

void CCatalogVoices::RemoveCopies() {
    m_catalog.DeleteTempFiles();
}

}  // namespace jibeloom
