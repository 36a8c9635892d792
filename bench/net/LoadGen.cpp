// baton-loadgen: opens N rooms of 8 headless clients through one or more
// masters of the room service (they land on its game servers), each client
// streaming one networked object at 20 messages per second and setting a
// player property now and then, and reports the traffic and the relay
// latency (owner -> game server -> the other 7 clients), one figure a line:
//   baton-loadgen --server 127.0.0.1:7777 [--server HOST:PORT...] --rooms 500 --seconds 30
//                 [--server-pid PID...]
// Clients are spread over the masters in turn (each has the others as its
// fallbacks), and seated a wave of rooms at a time, so a master holds only
// the clients on their way to a room.
// Every stream message carries its send time on this process's steady clock,
// so the latency is measured end to end on one clock; it includes the time a
// receiving client waits for its thread to pump it.

#include "platform/net/NetClient.h"

#include <CLI/CLI.hpp>

#include <poll.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using namespace engine::net;
using Clock = std::chrono::steady_clock;

constexpr int kPlayersPerRoom = 8;

struct Options {
    std::vector<std::string> servers = {"127.0.0.1:7777"};
    int rooms = 10;
    int seconds = 10;
    int warmupSeconds = 3;
    int threads = 8;
    int rateHz = 20;
    std::vector<int> serverPids;
    int pumpMicros = 1000;  ///< how long a client thread sleeps between reads of its sockets
    bool epoll = false;     ///< learn which sockets have traffic from an epoll set rather than a poll
};

constexpr int kRoomsPerWave = 25;
constexpr int64_t kJoinRetryMicros = 200'000;
constexpr int64_t kJoinAnswerMicros = 10'000'000;

int64_t NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

// Counters of one worker thread, read by the main thread only after a join.
struct Stats {
    uint64_t sent = 0;
    uint64_t received = 0;
    std::vector<int32_t> latencyMicros;
};

// A guest asks for his room again only once the last request failed (a
// master reading a shared directory may not list the room yet), or when no
// answer came for a long while: asking while a request is on its way would
// send him there twice and fill the room with his own places.
struct Bot final : INetCallbacks {
    Bot() { net.AddCallbackTarget(this); }
    void OnJoinRoomFailed(int32_t, const std::string&) override { joinPending = false; }

    NetClient net;
    int64_t nextPropertyMicros = 0;
    int64_t joinSentMicros = 0;
    bool joinPending = false;
    int lap = 0;
};

class Worker {
public:
    Worker(const Options& o, int rooms, int firstRoom, std::atomic<bool>& measuring)
        : options(o), measuring(measuring) {
        for (int i = 0; i < rooms * kPlayersPerRoom; ++i) {
            auto bot = std::make_unique<Bot>();
            NetClientSettings s;
            const size_t master = size_t(firstRoom * kPlayersPerRoom + i) % o.servers.size();
            ParseServerAddress(o.servers[master], s);
            for (size_t k = 1; k < o.servers.size(); ++k)
                s.masters.push_back(o.servers[(master + k) % o.servers.size()]);
            s.sendRateHz = o.rateHz;
            s.timeoutMs = 15000;
            bot->net.SetSettings(s);
            bots.push_back(std::move(bot));
        }
        watched.assign(bots.size(), -1);
        if (o.epoll) epoll = epoll_create1(EPOLL_CLOEXEC);
    }

    ~Worker() {
        if (epoll >= 0) close(epoll);
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    /// Seats every bot in a room, a wave of rooms at a time; false if that does not finish in time.
    bool Setup() {
        if (options.epoll && epoll < 0) return false;
        for (size_t first = 0; first < bots.size(); first += kRoomsPerWave * kPlayersPerRoom)
            if (!SeatWave(first, std::min(bots.size(), first + kRoomsPerWave * kPlayersPerRoom))) return false;
        for (auto& b : bots) Arm(*b);
        return true;
    }

    Stats stats;

private:
    bool SeatWave(size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) bots[i]->net.Connect();
        const auto wave = [&](auto test) {
            return [&, test] {
                for (size_t i = begin; i < end; ++i)
                    if (!test(i)) return false;
                return true;
            };
        };
        if (!PumpUntil(wave([&](size_t i) { return bots[i]->net.IsConnectedAndReady(); }))) return false;
        for (size_t i = begin; i < end; i += kPlayersPerRoom) bots[i]->net.CreateRoom(RoomOptions{});
        if (!PumpUntil(wave([&](size_t i) { return i % kPlayersPerRoom || bots[i]->net.InRoom(); }))) return false;
        return PumpUntil(wave([&](size_t i) {
            Bot& b = *bots[i];
            if (b.net.InRoom()) return true;
            const int64_t now = NowMicros();
            const int64_t waited = now - b.joinSentMicros;
            const bool ask = b.joinPending ? waited > kJoinAnswerMicros : waited > kJoinRetryMicros;
            if (b.net.IsConnectedAndReady() && ask) {
                b.joinSentMicros = now;
                b.joinPending = true;
                b.net.JoinRoom(bots[i - i % kPlayersPerRoom]->net.CurrentRoom()->name);
            }
            return false;
        }));
    }

public:
    void Run(const std::atomic<bool>& stop) {
        while (!stop) PumpOnce();
    }

private:
    template <class F>
    bool PumpUntil(F done) {
        const auto end = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < end) {
            PumpOnce();
            if (done()) return true;
        }
        return false;
    }

    // Every bot streams its own car and reads everyone else's.
    void Arm(Bot& bot) {
        bot.net.RegisterModel("car", [this](NetObject& car) {
            if (car.IsMine()) {
                car.SetStreamWriter([this] {
                    if (measuring) stats.sent++;
                    return ValueArray{Vec3{1, 2, 3}, Quat{}, Vec3{4, 5, 6},     Vec3{}, 0.1f, 1.0f,
                                      0.0f,          0.0f,   Value(NowMicros())};
                });
                return;
            }
            car.SetStreamReader([this](const ValueArray& values, int64_t) { Received(values); });
        });
        bot.net.Instantiate("car", {}, {}, {});
        bot.nextPropertyMicros = NowMicros() + int64_t(jitter(random)) * 1000;
    }

    void Received(const ValueArray& values) {
        if (!measuring || values.empty()) return;
        stats.received++;
        const int64_t sentAt = values.back().AsInteger(0);
        stats.latencyMicros.push_back(int32_t(std::min<int64_t>(NowMicros() - sentAt, INT32_MAX)));
    }

    // Pumps the clients whose sockets have traffic, every client once per
    // send round, then sleeps a millisecond: clients read their sockets on a
    // cadence, as the game does once a frame, and never sleep in a wait on
    // them. (On loopback the sender pays for waking a receiver that sleeps on
    // its socket, so waiting clients would charge the server for work that
    // the clients' own machines do on a real network.) Which sockets have
    // traffic comes from a poll over all of them or, with --epoll, from an
    // epoll set: far cheaper for the generator, but on loopback the server
    // then pays for the set's readiness callback of every datagram it sends.
    void PumpOnce() {
        if (options.epoll)
            PumpReadyInSet();
        else
            PumpReadyByPoll();
        if (NowMicros() >= nextRoundMicros) {
            nextRoundMicros = NowMicros() + kRoundMicros;
            const bool everyone = ++rounds % kRewatchRounds == 0;
            for (size_t i = 0; i < bots.size(); ++i) {
                PumpAndChat(*bots[i]);
                Watch(i, everyone);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(options.pumpMicros));
    }

    void PumpReadyByPoll() {
        fds.resize(bots.size());
        for (size_t i = 0; i < bots.size(); ++i) fds[i] = {bots[i]->net.SocketHandle(), POLLIN, 0};
        if (poll(fds.data(), fds.size(), 0) <= 0) return;
        for (size_t i = 0; i < bots.size(); ++i)
            if (fds[i].revents) bots[i]->net.Pump();
    }

    void PumpReadyInSet() {
        const int ready = epoll_wait(epoll, events.data(), int(events.size()), 0);
        for (int i = 0; i < ready; ++i) bots[events[size_t(i)].data.u64]->net.Pump();
    }

    // A client opens a new socket when it moves from the master to its game
    // server, and a closed socket leaves the set by itself: a client's socket
    // joins the set when it changes, and every client's now and then, in case
    // a new socket got the number of the one it replaced.
    void Watch(size_t bot, bool always) {
        if (!options.epoll) return;
        const int socket = bots[bot]->net.SocketHandle();
        if (socket < 0 || (socket == watched[bot] && !always)) return;
        watched[bot] = socket;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = bot;
        if (epoll_ctl(epoll, EPOLL_CTL_MOD, socket, &event) != 0) epoll_ctl(epoll, EPOLL_CTL_ADD, socket, &event);
    }

    void PumpAndChat(Bot& b) {
        b.net.Pump();
        const int64_t now = NowMicros();
        if (!b.net.InRoom() || now < b.nextPropertyMicros) return;
        b.nextPropertyMicros = now + 5'000'000;
        b.net.SetPlayerProperties(b.net.LocalActorNumber(), {{"Lap", ++b.lap}});
        if (measuring) stats.sent++;
    }

    static constexpr int64_t kRoundMicros = 25000;
    static constexpr int kRewatchRounds = 40;
    int rounds = 0;
    int epoll = -1;  ///< the set of the clients' sockets, with --epoll
    std::vector<epoll_event> events = std::vector<epoll_event>(1024);
    std::vector<int> watched;  ///< each client's socket as last put in the set
    std::vector<pollfd> fds;
    int64_t nextRoundMicros = 0;
    const Options& options;
    std::atomic<bool>& measuring;
    std::vector<std::unique_ptr<Bot>> bots;
    std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> jitter{0, 5000};
};

// utime + stime from a /proc stat file (a process's or a thread's), in clock
// ticks; nullopt when unreadable.
std::optional<uint64_t> CpuTicks(const std::string& statPath) {
    std::ifstream in(statPath);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(text.substr(close + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) fields >> skip;  // fields 3..13
    uint64_t utime = 0, stime = 0;
    if (!(fields >> utime >> stime)) return std::nullopt;
    return utime + stime;
}

std::optional<uint64_t> CpuTicks(int pid) { return CpuTicks("/proc/" + std::to_string(pid) + "/stat"); }

// Every thread of a process: its name ("game-0", "send", "master") and CPU ticks, by thread id.
struct ThreadCpu {
    std::string name;
    uint64_t ticks = 0;
};
std::map<std::string, ThreadCpu> ThreadTicks(int pid) {
    std::map<std::string, ThreadCpu> threads;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        const auto ticks = CpuTicks((task.path() / "stat").string());
        if (!ticks) continue;
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        threads[task.path().filename().string()] = {name, *ticks};
    }
    return threads;
}

void RaiseFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

double Percentile(std::vector<int32_t>& samples, double p) {
    if (samples.empty()) return 0;
    const size_t index = std::min(samples.size() - 1, size_t(p * double(samples.size())));
    std::nth_element(samples.begin(), samples.begin() + long(index), samples.end());
    return samples[index] / 1000.0;
}

}  // namespace

double CpuPercent(uint64_t ticks, double elapsed) {
    return double(ticks) * 100.0 / double(sysconf(_SC_CLK_TCK)) / elapsed;
}

void PrintCpu(const char* name, int pid, std::optional<uint64_t> before, std::optional<uint64_t> after,
              double elapsed) {
    if (!before || !after) return;
    std::printf("%s %d %.1f\n", name, pid, CpuPercent(*after - *before, elapsed));
}

// The threads that used the CPU over the window, one line each.
void PrintThreadCpu(int pid, const std::map<std::string, ThreadCpu>& before,
                    const std::map<std::string, ThreadCpu>& after, double elapsed) {
    for (const auto& [tid, thread] : after) {
        const auto was = before.find(tid);
        const double percent = CpuPercent(thread.ticks - (was == before.end() ? 0 : was->second.ticks), elapsed);
        if (percent >= 0.5) std::printf("server_thread_cpu_pct %d %s %.1f\n", pid, thread.name.c_str(), percent);
    }
}

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"baton-loadgen: rooms of streaming clients through the masters of a room service"};
    app.add_option("--server", o.servers, "HOST:PORT of a master (repeat for several)");
    app.add_option("--rooms", o.rooms, "rooms of 8 clients")->check(CLI::Range(1, 511));
    app.add_option("--seconds", o.seconds, "measured seconds")->check(CLI::Range(1, 3600));
    app.add_option("--warmup", o.warmupSeconds, "seconds of traffic before measuring")->check(CLI::Range(0, 600));
    app.add_option("--threads", o.threads, "client threads")->check(CLI::Range(1, 256));
    app.add_option("--rate", o.rateHz, "stream messages per second per client")->check(CLI::Range(1, 1000));
    app.add_flag("--epoll", o.epoll,
                 "find the sockets with traffic with epoll (cheaper; on loopback charges the server)");
    app.add_option("--pump-us", o.pumpMicros, "microseconds a client thread sleeps between reads (a frame: 1000)")
        ->check(CLI::Range(0, 100000));
    app.add_option("--server-pid", o.serverPids, "a server process id, for its CPU share (repeat for several)");
    CLI11_PARSE(app, argc, argv);
    for (const std::string& server : o.servers) {
        NetClientSettings address;
        if (!ParseServerAddress(server, address)) {
            std::fprintf(stderr, "--server must be HOST:PORT, not %s\n", server.c_str());
            return 2;
        }
    }
    RaiseFileLimit();

    std::atomic<bool> measuring{false};
    std::atomic<bool> stop{false};
    std::atomic<int> failed{0};
    std::atomic<int> ready{0};
    const int threads = std::min(o.threads, o.rooms);
    std::vector<std::unique_ptr<Worker>> workers;
    for (int t = 0, firstRoom = 0; t < threads; ++t) {
        const int rooms = o.rooms / threads + (t < o.rooms % threads);
        workers.push_back(std::make_unique<Worker>(o, rooms, firstRoom, measuring));
        firstRoom += rooms;
    }
    std::vector<std::thread> running;
    for (auto& w : workers)
        running.emplace_back([&, worker = w.get()] {
            if (!worker->Setup()) failed++;
            ready++;
            worker->Run(stop);
        });
    while (ready < threads) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (failed) std::fprintf(stderr, "baton-loadgen: %d threads could not seat their clients\n", failed.load());

    std::this_thread::sleep_for(std::chrono::seconds(o.warmupSeconds));
    std::vector<std::optional<uint64_t>> cpuBefore;
    std::vector<std::map<std::string, ThreadCpu>> threadsBefore;
    for (int pid : o.serverPids) {
        cpuBefore.push_back(CpuTicks(pid));
        threadsBefore.push_back(ThreadTicks(pid));
    }
    const auto selfBefore = CpuTicks(getpid());
    const auto start = Clock::now();
    measuring = true;
    std::this_thread::sleep_for(std::chrono::seconds(o.seconds));
    measuring = false;
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<std::optional<uint64_t>> cpuAfter;
    std::vector<std::map<std::string, ThreadCpu>> threadsAfter;
    for (int pid : o.serverPids) {
        cpuAfter.push_back(CpuTicks(pid));
        threadsAfter.push_back(ThreadTicks(pid));
    }
    const auto selfAfter = CpuTicks(getpid());
    stop = true;
    for (auto& t : running) t.join();

    Stats total;
    for (auto& w : workers) {
        total.sent += w->stats.sent;
        total.received += w->stats.received;
        total.latencyMicros.insert(total.latencyMicros.end(), w->stats.latencyMicros.begin(),
                                   w->stats.latencyMicros.end());
    }
    std::printf("rooms %d\nclients %d\n", o.rooms, o.rooms * kPlayersPerRoom);
    std::printf("msgs_in_per_s %.0f\n", double(total.sent) / elapsed);
    // Below 1 the generator could not keep its clients' send rate (too few cores for it).
    std::printf("streams_sent_share %.2f\n",
                double(total.sent) / elapsed / (double(o.rooms) * kPlayersPerRoom * (o.rateHz + 0.2)));
    std::printf("msgs_out_per_s %.0f\n", double(total.received) / elapsed);
    std::printf("p50_ms %.2f\n", Percentile(total.latencyMicros, 0.50));
    std::printf("p99_ms %.2f\n", Percentile(total.latencyMicros, 0.99));
    for (size_t i = 0; i < o.serverPids.size(); ++i) {
        PrintCpu("server_cpu_pct", o.serverPids[i], cpuBefore[i], cpuAfter[i], elapsed);
        PrintThreadCpu(o.serverPids[i], threadsBefore[i], threadsAfter[i], elapsed);
    }
    PrintCpu("loadgen_cpu_pct", getpid(), selfBefore, selfAfter, elapsed);
    return failed ? 1 : 0;
}
