// The simulated RS-485 converter and VEK523 on a pseudo-terminal: answers the
// converter set-up string with a text of its own and serves Modbus function 4
// as slave (address 15 unless told otherwise), misbehaving on demand. See the
// usage text (vek523_sim --help) for the options.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "RequestFramer.h"
#include "SimOptions.h"
#include "PtyPair.h"
#include "Vek523Slave.h"
#include "WireLog.h"

namespace {

volatile sig_atomic_t Stop = 0;

void OnSignal(int)
{
    Stop = 1;
}

// A pause this long ends a frame that has not been finished.
constexpr int SilenceMs = 1000;
// How long to sleep while no one holds the program's end of the pair.
constexpr int IdleMs = 20;

int OpenRaw(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    sim::MakeRaw(fd);
    return fd;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return false;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 100) > 0 && (p.revents & POLLOUT) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(IdleMs));  // end not held
        if (Stop)
            return false;
    }
    return true;
}

int Serve(const sim::Options& options)
{
    std::unique_ptr<sim::PtyPair> pair;
    if (!options.link.empty())
        pair = std::make_unique<sim::PtyPair>(options.link);
    const int fd = pair ? pair->Master() : OpenRaw(options.device);
    // Ends the line: the program's end hangs up.
    auto hangUp = [&] {
        if (pair)
            pair->End();
        else
            ::close(fd);
    };

    sim::WireLog wire(options.wireLog);
    sim::Vek523Slave slave(options);
    sim::RequestFramer framer;
    int served = 0;

    if (!options.readyFile.empty()) {
        if (std::FILE* f = std::fopen(options.readyFile.c_str(), "w"))
            std::fclose(f);
    }

    auto send = [&](std::span<const std::uint8_t> bytes) {
        wire.Record("TX", bytes);
        return WriteAll(fd, bytes);
    };
    // A Modbus answer, byte by byte with the gap between when one is asked for.
    auto sendAnswer = [&](std::span<const std::uint8_t> bytes) {
        if (options.byteGapMs <= 0)
            return send(bytes);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (i > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(options.byteGapMs));
            if (Stop || !send(bytes.subspan(i, 1)))
                return false;
        }
        return true;
    };

    auto lastByte = std::chrono::steady_clock::now();
    while (!Stop) {
        pollfd p{fd, POLLIN, 0};
        int r = ::poll(&p, 1, 50);
        if (r < 0 && errno != EINTR)
            break;
        if (r > 0 && (p.revents & POLLIN) == 0) {
            if (!pair)
                break;  // the device served was hung up
            // No one holds the program's end: the master reports a hang-up
            // until the end is opened again. Wait for that without spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(IdleMs));
            r = 0;
        }
        if (r <= 0) {
            if (framer.HasPending() &&
                std::chrono::steady_clock::now() - lastByte > std::chrono::milliseconds(SilenceMs))
                framer.Silence();
            continue;
        }
        std::uint8_t chunk[4096];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n < 0 && errno == EIO && pair)
            continue;  // the program's end has just been closed
        if (n <= 0)
            break;
        lastByte = std::chrono::steady_clock::now();
        const std::span<const std::uint8_t> got(chunk, static_cast<std::size_t>(n));
        wire.Record("RX", got);
        framer.Feed(got);

        while (auto frame = framer.Next()) {
            if (frame->kind == sim::Frame::SetUp) {
                if (!send(options.setupAnswer))
                    Stop = 1;
                continue;
            }
            if (!slave.Addressed(frame->bytes))
                continue;
            const sim::Mode mode = slave.ModeFor(served++);
            if (mode == sim::Mode::HangUp) {
                // The line goes dead, as a pulled cable.
                hangUp();
                return 0;
            }
            if (options.delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(options.delayMs));
            const std::vector<std::uint8_t> answer = slave.Answer(frame->bytes, mode);
            if (!answer.empty() && !sendAnswer(answer))
                Stop = 1;
        }
    }
    hangUp();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            std::fputs(sim::Usage, stdout);
            return 0;
        }
    }
    sim::Options options;
    try {
        options = sim::ParseOptions(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vek523_sim: %s\n%s", e.what(), sim::Usage);
        return 2;
    }

    struct sigaction action{};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (const int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &action, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    try {
        return Serve(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vek523_sim: %s\n", e.what());
        return 1;
    }
}
