#pragma once
// A sample game folder for trying Jibeloom without the game: an autoexec.cfg
// with the twelve taunt lines among other console lines, and a Vantelle2.rez
// whose "Voice" directory holds a short tune for every voice of the voice
// list, beside directories of other resources, among them the game's subtitle
// module "Dialogue.DLL" with invented lines for a few hundred of them (built
// from tools/sample/subtitles.rc). Used by tools/make-sample-game, the window tests
// and the start-up benchmark.

#include <array>
#include <string>
#include <vector>

namespace jibeloom {

class CSampleGame {
public:
    // The taunt values written into autoexec.cfg, in slot storage order.
    std::array<int, 12> m_aTaunts{10000, 10005, 10010, 10100, 11000, 11234,
                                  11500, 12000, 12345, 13000, 13500, 13757};
    // Voices that get a WAV file in the archive; the taunts' voices are added.
    std::vector<int> m_aVoiceIds = ListedVoiceIds();
    // Length of each voice's tune: short, so that all of them make an archive
    // of a few MB that is written in a moment.
    double m_dVoiceSeconds = 0.2;
    // Write the few non-voice directories as well.
    bool m_bOtherDirectories = true;
    // Pack the subtitle module into the archive.
    bool m_bSubtitleModule = true;

    // The subtitle module's file name in the archive, and its bytes.
    static constexpr const char* kSubtitleModuleName = "Dialogue.DLL";
    static std::vector<unsigned char> SubtitleModule();

    // The IDs of every voice of the window's voice list (the built-in table).
    static std::vector<int> ListedVoiceIds();

    // The autoexec.cfg bytes: CR LF line ends.
    std::string AutoexecText() const;
    // A short tune of three notes that differs from voice to voice (8-bit
    // PCM, 11025 Hz: a few KB for a fifth of a second).
    static std::vector<unsigned char> VoiceWav(int voiceId, double seconds);

    // Writes both files into `folder` (which must exist). False, with the
    // reason in `error`, when a file cannot be written.
    bool Write(const std::string& folder, std::string& error) const;
};

}  // namespace jibeloom
