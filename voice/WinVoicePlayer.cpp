// The player of VoicePlayer.h on Windows, where there is no GStreamer: the
// audio compression manager decodes the voice (PCM, Microsoft and IMA ADPCM,
// whatever codec Windows has for the file's format) to PCM at Load, and
// waveOut plays it (through WaveOut.h's calls). A pipeline here is the
// decoded sound, the wave-out device opened for it, and a thread that waits
// for the device's end of playback and queues it for the owner, as
// GStreamer's bus handler does on Linux.

#include "voice/VoicePlayer.h"

// clang-format off
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>
// clang-format on

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "voice/OutputFailure.h"
#include "voice/VoiceEventQueue.h"
#include "voice/WavHeader.h"
#include "voice/WavMend.h"
#include "voice/WaveOut.h"

namespace jibeloom {

namespace {

using Clock = std::chrono::steady_clock;

// Stop waits this long at most for the device to hand back the sound.
constexpr auto kResetTimeout = std::chrono::milliseconds(1000);

std::string FileName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes) {
    std::error_code ec;
    const std::filesystem::path file(std::u8string(path.begin(), path.end()));
    if (!std::filesystem::is_regular_file(file, ec)) {
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Decodes the file's sound to PCM through the audio compression manager. The
// header has passed ReadWavHeader's checks, so no field a codec divides by
// is 0, and its extra bytes are all there.
bool DecodeToPcm(const WavHeader& wav, const unsigned char* data, std::size_t dataSize,
                 WAVEFORMATEX& pcmFormat, std::vector<char>& pcm) {
    const std::vector<unsigned char> format = WaveFormatExBytes(wav);
    WAVEFORMATEX source;
    std::memcpy(&source, format.data(), sizeof source);
    if (source.wFormatTag == WAVE_FORMAT_PCM) {
        if (source.wBitsPerSample != 8 && source.wBitsPerSample != 16) {
            return false;
        }
        pcmFormat = source;
        pcmFormat.cbSize = 0;
        pcmFormat.nBlockAlign = static_cast<WORD>(source.nChannels * source.wBitsPerSample / 8);
        pcmFormat.nAvgBytesPerSec = pcmFormat.nSamplesPerSec * pcmFormat.nBlockAlign;
        const std::size_t whole = dataSize - dataSize % pcmFormat.nBlockAlign;
        pcm.assign(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + whole);
        return !pcm.empty();
    }
    // The ACM calls take the format by a non-const pointer; they do not change it.
    auto* sourceFormat = reinterpret_cast<WAVEFORMATEX*>(const_cast<unsigned char*>(format.data()));
    pcmFormat = WAVEFORMATEX{};
    pcmFormat.wFormatTag = WAVE_FORMAT_PCM;
    if (acmFormatSuggest(nullptr, sourceFormat, &pcmFormat, sizeof pcmFormat,
                         ACM_FORMATSUGGESTF_WFORMATTAG) != MMSYSERR_NOERROR) {
        return false;
    }
    HACMSTREAM stream = nullptr;
    if (acmStreamOpen(&stream, nullptr, sourceFormat, &pcmFormat, nullptr, 0, 0,
                      ACM_STREAMOPENF_NONREALTIME) != MMSYSERR_NOERROR) {
        return false;
    }
    // Whole blocks only: a codec may refuse a part block.
    const std::size_t whole = dataSize - dataSize % source.nBlockAlign;
    DWORD outSize = 0;
    bool ok = whole > 0 && whole <= MAXDWORD &&
              acmStreamSize(stream, static_cast<DWORD>(whole), &outSize,
                            ACM_STREAMSIZEF_SOURCE) == MMSYSERR_NOERROR &&
              outSize > 0;
    std::vector<unsigned char> in;
    if (ok) {
        in.assign(data, data + whole);
        pcm.assign(outSize, 0);
        ACMSTREAMHEADER header{};
        header.cbStruct = sizeof header;
        header.pbSrc = in.data();
        header.cbSrcLength = static_cast<DWORD>(in.size());
        header.pbDst = reinterpret_cast<LPBYTE>(pcm.data());
        header.cbDstLength = outSize;
        ok = acmStreamPrepareHeader(stream, &header, 0) == MMSYSERR_NOERROR;
        if (ok) {
            ok = acmStreamConvert(stream, &header,
                                  ACM_STREAMCONVERTF_BLOCKALIGN | ACM_STREAMCONVERTF_START |
                                      ACM_STREAMCONVERTF_END) == MMSYSERR_NOERROR;
            pcm.resize(ok ? header.cbDstLengthUsed : 0);
            acmStreamUnprepareHeader(stream, &header, 0);
        }
    }
    acmStreamClose(stream, 0);
    const std::size_t align = std::max<std::size_t>(pcmFormat.nBlockAlign, 1);
    pcm.resize(pcm.size() - pcm.size() % align);
    return ok && !pcm.empty();
}

// Windows' own words for an MMRESULT, kept as the detail after ours.
std::string SystemWords(MMRESULT result) {
    wchar_t text[MAXERRORLENGTH] = {};
    std::string utf8;
    if (waveOutGetErrorTextW(result, text, MAXERRORLENGTH) == MMSYSERR_NOERROR && text[0] != 0) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
        utf8.assign(static_cast<std::size_t>(std::max(size, 1)) - 1, '\0');
        WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    }
    while (!utf8.empty() && (utf8.back() == ' ' || utf8.back() == '\r' || utf8.back() == '\n')) {
        utf8.pop_back();
    }
    // Without Windows' words, the code as Windows names it: no English of ours.
    if (utf8.empty()) {
        utf8 = "MMRESULT " + std::to_string(result);
    }
    // Windows' words may end in their own mark ("...on your system!").
    if (utf8.back() != '.' && utf8.back() != '!' && utf8.back() != '?') {
        utf8 += '.';
    }
    return utf8;
}

class CSystemWaveOut final : public IWaveOut {
public:
    MMRESULT Open(HWAVEOUT* device, const WAVEFORMATEX* format, HANDLE event) override {
        return waveOutOpen(device, WAVE_MAPPER, format, reinterpret_cast<DWORD_PTR>(event), 0,
                           CALLBACK_EVENT);
    }
    MMRESULT Close(HWAVEOUT device) override { return waveOutClose(device); }
    MMRESULT PrepareHeader(HWAVEOUT device, WAVEHDR* header) override {
        return waveOutPrepareHeader(device, header, sizeof *header);
    }
    MMRESULT UnprepareHeader(HWAVEOUT device, WAVEHDR* header) override {
        return waveOutUnprepareHeader(device, header, sizeof *header);
    }
    MMRESULT Write(HWAVEOUT device, WAVEHDR* header) override {
        return waveOutWrite(device, header, sizeof *header);
    }
    MMRESULT Pause(HWAVEOUT device) override { return waveOutPause(device); }
    MMRESULT Restart(HWAVEOUT device) override { return waveOutRestart(device); }
    MMRESULT Reset(HWAVEOUT device) override { return waveOutReset(device); }
    MMRESULT GetPosition(HWAVEOUT device, MMTIME* time) override {
        return waveOutGetPosition(device, time, sizeof *time);
    }
};

}  // namespace

IWaveOut& SystemWaveOut() {
    static CSystemWaveOut system;
    return system;
}

CMessage WaveOutFailure(unsigned result) {
    std::string said = SystemWords(static_cast<MMRESULT>(result));
    switch (result) {
        case MMSYSERR_NODRIVER:
            return MakeMessage(MessageId::OutputNoDriver, std::move(said));
        case MMSYSERR_BADDEVICEID:
            return MakeMessage(MessageId::OutputNoDevice, std::move(said));
        case MMSYSERR_ALLOCATED:
            return MakeMessage(MessageId::OutputDeviceBusy, std::move(said));
        case WAVERR_BADFORMAT:
            return MakeMessage(MessageId::OutputBadFormat, std::move(said));
        default:
            break;
    }
    return MakeMessage(MessageId::OutputFailed, std::move(said));
}

// One loaded voice: its decoded sound, the device that plays it, and the
// thread that queues the end of each playback.
class CPipeline {
public:
    explicit CPipeline(IWaveOut& waveOut)
        : m_waveOut(waveOut),
          m_pEvents(std::make_shared<CVoiceEventQueue>()),
          m_hWake(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    ~CPipeline();
    CPipeline(const CPipeline&) = delete;
    CPipeline& operator=(const CPipeline&) = delete;

    CVoiceEventQueue& Events() const { return *m_pEvents; }

    // Opens the output for the decoded sound, paused at its start. None
    // when it is open, else why not.
    std::optional<CMessage> Open(const WAVEFORMATEX& format, std::vector<char> pcm);
    void Run();
    void Stop();
    bool IsPlaying() const;
    double Position() const;
    double Duration() const {
        return static_cast<double>(m_pcm.size()) / static_cast<double>(m_format.nAvgBytesPerSec);
    }

private:
    void Watch();
    // The buffer queued again at the start, paused. Under m_mutex.
    MMRESULT Rewind();

    IWaveOut& m_waveOut;
    std::shared_ptr<CVoiceEventQueue> m_pEvents;
    HANDLE m_hWake;
    WAVEFORMATEX m_format{};
    std::vector<char> m_pcm;
    HWAVEOUT m_hWaveOut = nullptr;
    WAVEHDR m_header{};
    bool m_bPrepared = false;

    mutable std::mutex m_mutex;
    bool m_bQuit = false;
    bool m_bRunning = false;  // Run called since the last rewind, end not reached
    bool m_bArmed = false;    // the device's next "done" is the end of a playback
    bool m_bLost = false;     // the sound could not be queued again: Run fails
    std::thread m_watcher;
};

std::optional<CMessage> CPipeline::Open(const WAVEFORMATEX& format, std::vector<char> pcm) {
    m_format = format;
    m_pcm = std::move(pcm);
    if (m_hWake == nullptr) {
        return MakeMessage(MessageId::OutputNotStarted);
    }
    const MMRESULT opened = m_waveOut.Open(&m_hWaveOut, &m_format, m_hWake);
    if (opened != MMSYSERR_NOERROR) {
        m_hWaveOut = nullptr;
        return WaveOutFailure(opened);
    }
    // Paused before the sound is queued, so that Run starts it.
    m_waveOut.Pause(m_hWaveOut);
    m_header.lpData = m_pcm.data();
    m_header.dwBufferLength = static_cast<DWORD>(m_pcm.size());
    const MMRESULT prepared = m_waveOut.PrepareHeader(m_hWaveOut, &m_header);
    if (prepared != MMSYSERR_NOERROR) {
        return WaveOutFailure(prepared);
    }
    m_bPrepared = true;
    {
        std::lock_guard lock(m_mutex);
        // A device that takes no sound would play nothing: said before anything plays.
        if (const MMRESULT written = Rewind(); written != MMSYSERR_NOERROR) {
            return WaveOutFailure(written);
        }
    }
    m_watcher = std::thread([this] { Watch(); });
    return {};
}

CPipeline::~CPipeline() {
    // The owner first, so that nothing reaches it while the device winds down.
    m_pEvents->Close();
    {
        std::lock_guard lock(m_mutex);
        m_bQuit = true;
        m_bArmed = false;
    }
    if (m_hWake != nullptr) {
        SetEvent(m_hWake);
    }
    if (m_watcher.joinable()) {
        m_watcher.join();
    }
    if (m_hWaveOut != nullptr) {
        m_waveOut.Reset(m_hWaveOut);
        if (m_bPrepared) {
            m_waveOut.UnprepareHeader(m_hWaveOut, &m_header);
        }
        m_waveOut.Close(m_hWaveOut);
    }
    if (m_hWake != nullptr) {
        CloseHandle(m_hWake);
    }
}

MMRESULT CPipeline::Rewind() {
    m_header.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
    const MMRESULT written = m_waveOut.Write(m_hWaveOut, &m_header);
    m_bArmed = written == MMSYSERR_NOERROR;
    m_bLost = !m_bArmed;
    return written;
}

void CPipeline::Run() {
    std::lock_guard lock(m_mutex);
    if (m_bRunning) {
        return;
    }
    if (!m_bArmed) {
        // Played out: Stop rewinds. A rewind the device refused ends this playback.
        if (m_bLost) {
            m_bLost = false;
            m_pEvents->Push(PlaybackEnd::Failed);
        }
        return;
    }
    m_bRunning = m_waveOut.Restart(m_hWaveOut) == MMSYSERR_NOERROR;
    if (!m_bRunning) {
        m_bArmed = false;
        m_pEvents->Push(PlaybackEnd::Failed);
    }
}

void CPipeline::Stop() {
    std::lock_guard lock(m_mutex);
    m_bRunning = false;
    // The sound stops at once; the buffer the reset hands back is no end of a
    // playback, and is queued again, paused, for the next Run.
    m_bArmed = false;
    m_waveOut.Pause(m_hWaveOut);
    m_waveOut.Reset(m_hWaveOut);
    const auto deadline = Clock::now() + kResetTimeout;
    while ((m_header.dwFlags & WHDR_DONE) == 0 && (m_header.dwFlags & WHDR_INQUEUE) != 0 &&
           Clock::now() < deadline) {
        Sleep(1);
    }
    Rewind();
}

void CPipeline::Watch() {
    for (;;) {
        WaitForSingleObject(m_hWake, INFINITE);
        std::lock_guard lock(m_mutex);
        if (m_bQuit) {
            return;
        }
        // The device signals opening and closing as well: only a buffer played
        // out while armed is an end. A device that went away mid-play hands
        // the buffer back too, and then no longer answers.
        if (m_bArmed && (m_header.dwFlags & WHDR_DONE) != 0) {
            MMTIME time{};
            time.wType = TIME_BYTES;
            const bool answers = m_waveOut.GetPosition(m_hWaveOut, &time) == MMSYSERR_NOERROR;
            m_bArmed = false;
            m_bRunning = false;
            m_pEvents->Push(answers ? PlaybackEnd::Finished : PlaybackEnd::Failed);
        }
    }
}

bool CPipeline::IsPlaying() const {
    std::lock_guard lock(m_mutex);
    return m_bRunning;
}

double CPipeline::Position() const {
    std::lock_guard lock(m_mutex);
    MMTIME time{};
    time.wType = TIME_BYTES;
    if (m_hWaveOut == nullptr || !m_bArmed ||
        m_waveOut.GetPosition(m_hWaveOut, &time) != MMSYSERR_NOERROR ||
        time.wType != TIME_BYTES) {
        return 0.0;
    }
    return static_cast<double>(time.u.cb) / static_cast<double>(m_format.nAvgBytesPerSec);
}

class CWinBackend final : public IVoiceBackend {
public:
    explicit CWinBackend(IWaveOut& waveOut) : m_waveOut(waveOut) {}
    ~CWinBackend() override { Unload(); }
    CWinBackend(const CWinBackend&) = delete;
    CWinBackend& operator=(const CWinBackend&) = delete;

    VoiceLoadResult Load(const std::string& path) override;
    void Run() override {
        if (m_bLoaded) {
            m_pPipeline->Run();
        }
    }
    void Stop() override {
        if (m_bLoaded) {
            m_pPipeline->Stop();
        }
    }
    void Unload() override {
        m_pPipeline.reset();
        m_bLoaded = false;
    }
    CVoiceEventQueue* Events() const override {
        return m_pPipeline ? &m_pPipeline->Events() : nullptr;
    }
    double Duration() const override { return m_bLoaded ? m_pPipeline->Duration() : 0.0; }
    bool IsPlaying() const override { return m_bLoaded && m_pPipeline->IsPlaying(); }
    double GetPosition() const override { return m_bLoaded ? m_pPipeline->Position() : 0.0; }

private:
    IWaveOut& m_waveOut;
    std::unique_ptr<CPipeline> m_pPipeline;
    bool m_bLoaded = false;
};

VoiceLoadResult CWinBackend::Load(const std::string& path) {
    Unload();
    const std::string name = FileName(path);
    const auto fail = [&name](MessageId id) {
        return VoiceLoadResult{false, MakeMessage(id, name), {}};
    };
    m_pPipeline = std::make_unique<CPipeline>(m_waveOut);
    // Held when the file is no WAV file: nothing else may parse it.
    // Held too when a header field is damaged: no decoder may see it.
    const WavMendResult checked = CheckAndMendWav(path);
    if (std::optional<VoiceLoadResult> refused = RefusedVoiceFile(checked, name)) {
        return *refused;
    }
    std::vector<unsigned char> file;
    if (!ReadWholeFile(path, file)) {
        return fail(MessageId::VoiceUnreadable);
    }
    // The same reader as the mender's, on the mended bytes.
    const WavHeaderResult read = ReadWavHeader(file);
    if (read.status == WavRead::Damaged) {
        return {false, MakeMessage(MessageId::VoiceCannotPlay, name), read.damaged};
    }
    const WavHeader& header = read.header;
    WAVEFORMATEX pcmFormat{};
    std::vector<char> pcm;
    // A data chunk that claims more than is there plays what is there.
    const std::size_t dataSize =
        header.dataStart && *header.dataStart < file.size()
            ? std::min<std::size_t>(header.dataSize, file.size() - *header.dataStart)
            : 0;
    if (read.status != WavRead::Ok || dataSize == 0 ||
        !DecodeToPcm(header, file.data() + *header.dataStart, dataSize, pcmFormat, pcm)) {
        return fail(MessageId::VoiceCannotPlay);
    }
    if (std::optional<CMessage> noOutput = m_pPipeline->Open(pcmFormat, std::move(pcm))) {
        return {false, MakeMessage(MessageId::NoSoundOutput, std::move(*noOutput)), {}};
    }
    m_bLoaded = true;
    return {true, {}, {}};
}

void CVoicePlayer::WarmUp() {}

bool CVoicePlayer::WaitUntilReady() {
    return true;
}

VoiceBackendResult MakeVoiceBackend(const VoiceOutput& output, const std::string&) {
    return {std::make_unique<CWinBackend>(output.waveOut != nullptr ? *output.waveOut
                                                                     : SystemWaveOut()),
            std::nullopt};
}

}  // namespace jibeloom
