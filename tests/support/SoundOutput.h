#pragma once
// The sound outputs a test can give the real automatic sink: none at all, or a
// private PulseAudio server whose one sink is a null sink that keeps real time.
// POSIX only, as the sound tests are.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

extern char** environ;

namespace jibeloom::test {

using SoundEnv = std::vector<std::pair<std::string, std::string>>;

// No sound server and no device, whatever the machine has: PulseAudio's and
// PipeWire's clients look for a server that is not there, JACK neither starts
// nor finds one, and ALSA reads a configuration without a single device.
class NoSoundOutput {
public:
    NoSoundOutput() { std::ofstream(m_dir.path() / "alsa.conf"); }

    SoundEnv Environment() const {
        return {{"PULSE_SERVER", "unix:" + m_dir.str() + "/no-server"},
                {"PULSE_COOKIE", m_dir.str() + "/cookie"},
                {"PULSE_RUNTIME_PATH", m_dir.str()},
                {"ALSA_CONFIG_PATH", m_dir.str() + "/alsa.conf"},
                {"JACK_NO_START_SERVER", "1"},
                {"JACK_DEFAULT_SERVER", "jibeloom-no-server"},
                {"PIPEWIRE_REMOTE", "jibeloom-no-server"}};
    }

private:
    TempDir m_dir;
};

// A PulseAudio server of the test's own, with a null sink; stopped with this.
class PrivatePulse {
public:
    PrivatePulse() {
        const std::string socket = m_dir.str() + "/native";
        std::vector<std::string> args = {
            "pulseaudio",
            "--daemonize=no",
            "-n",  // no default script: only the modules below
            "--exit-idle-time=-1",
            "--use-pid-file=no",
            "--log-level=error",
            "-L",
            "module-null-sink",
            "-L",
            "module-native-protocol-unix auth-anonymous=1 socket=" + socket};
        // Its own home and runtime folder, so that nothing of the user's is read or touched.
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string var = *e;
            if (!var.starts_with("HOME=") && !var.starts_with("XDG_RUNTIME_DIR=") &&
                !var.starts_with("XDG_CONFIG_HOME=") && !var.starts_with("PULSE_")) {
                env.push_back(var);
            }
        }
        for (const char* name : {"HOME=", "XDG_RUNTIME_DIR=", "XDG_CONFIG_HOME="}) {
            env.push_back(name + m_dir.str());
        }
        std::vector<char*> argv;
        std::vector<char*> envp;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        for (std::string& e : env) {
            envp.push_back(e.data());
        }
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        const std::string log = m_dir.str() + "/log";
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = -1;
        const int spawned =
            posix_spawnp(&pid, "pulseaudio", &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            m_strWhyNot = "pulseaudio is not installed (scripts/setup installs it)";
            return;
        }
        m_pid = pid;
        // Ready once it listens; a server that dies or never listens is no output.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(socket)) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid ||
                std::chrono::steady_clock::now() > deadline) {
                Stop();
                std::ifstream in(log);
                std::string said;
                std::getline(in, said);
                m_strWhyNot = "the private PulseAudio server did not start: " + said;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m_strServer = "unix:" + socket;
    }
    ~PrivatePulse() { Stop(); }
    PrivatePulse(const PrivatePulse&) = delete;
    PrivatePulse& operator=(const PrivatePulse&) = delete;

    // Empty when the server could not be started; WhyNot tells why.
    const std::string& Server() const { return m_strServer; }
    const std::string& WhyNot() const { return m_strWhyNot; }
    // The client's cookie and runtime files go to the server's folder, not the user's.
    SoundEnv Environment() const {
        return {{"PULSE_SERVER", m_strServer},
                {"PULSE_COOKIE", m_dir.str() + "/cookie"},
                {"PULSE_RUNTIME_PATH", m_dir.str() + "/client"}};
    }

private:
    void Stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

    TempDir m_dir;
    pid_t m_pid = -1;
    std::string m_strServer;
    std::string m_strWhyNot;
};

// Puts a sound environment into this process for one scope.
class ScopedSoundEnv {
public:
    explicit ScopedSoundEnv(const SoundEnv& env) {
        for (const auto& [name, value] : env) {
            m_vars.push_back(std::make_unique<ScopedEnv>(name.c_str(), value.c_str()));
        }
    }

private:
    std::vector<std::unique_ptr<ScopedEnv>> m_vars;
};

}  // namespace jibeloom::test
