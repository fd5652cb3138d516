#pragma once
// An HTTP server on 127.0.0.1 inside the test process, serving scripted replies that can fail on
// purpose: an error status, a reply that never comes (until the server is stopped), a body cut
// short, a body of unknown length, a body that comes two bytes at a time a tenth of a second
// apart (until the server is stopped), a redirect.
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Kernel/FrameLoop.h"
#include "engine/Runtime/Runtime.h"

namespace Engine::Testing {

class LoopbackServer {
public:
    enum class Fault { None, Status500, Hang, Truncated, Chunked, Drip };

    struct Reply {
        Reply(std::string body_ = {}, Fault fault_ = Fault::None, std::string location_ = {})
            : body(std::move(body_)), fault(fault_), location(std::move(location_)) {}
        std::string body;
        Fault fault = Fault::None;
        // A redirect to this address (status 302) when not empty.
        std::string location;
        std::string contentType = "application/octet-stream";
    };

    LoopbackServer() {
        server_.set_keep_alive_max_count(1);
        server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            Handle(request, response);
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        wake_.notify_all();
        server_.stop();
        thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    void Serve(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }
    int Requests(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto it = requests_.find(path);
        return it == requests_.end() ? 0 : it->second;
    }

private:
    void Handle(const httplib::Request& request, httplib::Response& response) {
        Reply reply;
        {
            std::unique_lock lock(mutex_);
            ++requests_[request.path];
            auto it = replies_.find(request.path);
            if (it == replies_.end()) {
                response.status = 404;
                return;
            }
            reply = it->second;
            if (reply.fault == Fault::Hang) {
                wake_.wait(lock, [this] { return released_; });
                response.status = 503;
                return;
            }
        }
        if (!reply.location.empty()) {
            response.status = 302;
            response.set_header("Location", reply.location);
            return;
        }
        auto body = std::make_shared<std::string>(std::move(reply.body));
        switch (reply.fault) {
            case Fault::Status500:
                response.status = 500;
                response.set_content("server error", "text/plain");
                return;
            case Fault::Truncated:
                // Announces the whole length, sends half, then closes the connection.
                response.set_content_provider(body->size(), reply.contentType,
                                              [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                                  const size_t half = body->size() / 2;
                                                  if (offset >= half) return false;
                                                  sink.write(body->data() + offset,
                                                             std::min(length, half - offset));
                                                  return true;
                                              });
                return;
            case Fault::Chunked:
                response.set_chunked_content_provider(
                    reply.contentType, [body](size_t offset, httplib::DataSink& sink) {
                        if (offset >= body->size()) {
                            sink.done();
                            return true;
                        }
                        const size_t piece = std::max<size_t>(1, body->size() / 3);
                        sink.write(body->data() + offset, std::min(piece, body->size() - offset));
                        return true;
                    });
                return;
            case Fault::Drip:
                response.set_content_provider(body->size(), reply.contentType,
                                              [this, body](size_t offset, size_t, httplib::DataSink& sink) {
                                                  if (Released(std::chrono::milliseconds(100))) return false;
                                                  sink.write(body->data() + offset,
                                                             std::min<size_t>(2, body->size() - offset));
                                                  return true;
                                              });
                return;
            default:
                response.set_content(*body, reply.contentType.c_str());
                return;
        }
    }

    // Waits up to `pause` for the server to stop; true once it is stopping.
    bool Released(std::chrono::milliseconds pause) {
        std::unique_lock lock(mutex_);
        return wake_.wait_for(lock, pause, [this] { return released_; });
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false;
    std::map<std::string, Reply> replies_;
    std::map<std::string, int> requests_;
};

// Steps frames of the main loop until `done` holds. Worker threads and the network run on the
// wall clock, so the frames are not counted; a wall-clock bound stops a hang from stalling the run.
inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Runtime::Current().Loop().Step();
        std::this_thread::yield();
    }
    return true;
}

}  // namespace Engine::Testing
