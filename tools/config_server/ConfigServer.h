#pragma once
// A local project-configuration server for development and tests. It answers the two requests
// the game makes:
//   GET  /lumo/project?pid=&platform=&version=   header "signature"      -> the project record
//   POST /review/add?pid=&platform=&version=     headers "signature", "userid",
//        form fields "rating", "review"                                  -> 200, review stored
//   GET  /ping                                                           -> 200 (connectivity)
//   GET  /getconfig/pubvendors                                           -> the consent region,
//        {"is_request_in_eea_or_unknown": bool}, from the ad sandbox's region setting
// A missing or empty query value, "userid" or a non-numeric "rating" gives 400; a "signature"
// header that differs from the configured one (or any, when none is configured) gives 401.
// It also serves the cross-promotion videos of a folder:
//   GET  /vornikads/videos/<file name>                                   -> the file's bytes
// (404 for a name that is not a plain file name of that folder). "${CONFIG_SERVER}" in the
// record is answered as this server's base address, so campaigns can name these videos.
// Error bodies are {"detail": "..."}. Test modes make every request answer with a fixed status,
// a body that is not JSON, or only after a delay. Binds to 127.0.0.1 unless told otherwise.

#include <memory>
#include <string>
#include <vector>

namespace Rz {

enum class ConfigServerMode { Normal, Status, Garbage, Slow };

struct ConfigServerSettings {
    std::string host = "127.0.0.1";
    std::string recordJson;    // answered by GET /lumo/project
    std::string recordFile;    // when set, read at every request instead of recordJson
    std::string signature;     // what the "signature" header must hold
    std::string reviewsFile;   // accepted reviews are appended here as JSON lines (if set)
    std::string videosFolder;  // served under /vornikads/videos/ (if set)
    // The ad sandbox's consent region: "gdpr" (and "unknown") answer as inside the EEA,
    // "outside" and "ccpa" as outside it.
    std::string region = "outside";
};

// How video downloads are answered: whole, cut off after half the bytes (the connection
// drops), or with 500.
enum class VideoServeMode { Normal, Cut, Fail };

struct ConfigServerReview {
    std::string pid, platform, version, userId, review;
    int rating = 0;
};

class ConfigServer {
  public:
    explicit ConfigServer(ConfigServerSettings settings = {});
    ~ConfigServer();
    ConfigServer(const ConfigServer&) = delete;
    ConfigServer& operator=(const ConfigServer&) = delete;

    // Starts serving on `port` (0: any free port); the bound port, or -1 on failure.
    int Start(int port = 0);
    void Stop();
    bool IsRunning() const;
    int Port() const;
    // "http://127.0.0.1:<port>", the game's CORE_URL for this server.
    std::string BaseURL() const;

    void SetRecordJson(std::string json);
    void SetRecordFile(std::string path);
    void SetSignature(std::string signature);
    void SetReviewsFile(std::string path);
    void SetRegion(std::string region);
    // Status: every request answers `status`; Garbage: 200 with a body that is not JSON;
    // Slow: the normal answer after `slowMilliseconds`.
    void SetMode(ConfigServerMode mode, int status = 500, int slowMilliseconds = 2000);
    void SetNormal() { SetMode(ConfigServerMode::Normal); }
    void SetVideosFolder(std::string path);
    void SetVideoMode(VideoServeMode mode);
    // "http://127.0.0.1:<port>/vornikads/videos/<name>".
    std::string VideoURL(const std::string& name) const;
    int VideoRequests() const;

    // Project requests answered with the record, and reviews accepted, so far.
    int ProjectRequests() const;
    std::vector<ConfigServerReview> Reviews() const;
    // The query values of the last accepted project request ("pid,platform,version").
    std::string LastProjectQuery() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Rz
