/*
 * Runs FTP operations through one libcurl handle that lives as long as the session, so that the
 * connection can be reused. An operation describes its work in a Request and hands it to Perform,
 * which sets up the handle afresh, blocks until the end and leaves the failure text in error_.
 * Connect should come first: it learns the login folder, on which the raw commands build their
 * absolute paths, while listings and transfers name their target by URL. The abort flag is shared
 * with other threads and stays set until it is cleared.
 */
#include "platform/net/FtpSession.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "platform/net/FileTransfer.h"
#include "platform/system/FileSystem.h"

namespace vyr {

// Holds plain pointers and owns nothing: the strings and open files belong to the calling method
// and must outlive Perform. Text is looked at before Sink, so a request should set one of them at
// most.
struct FtpSession::Request {
  std::string Url;
  std::string Command;          // raw commands (one a line) instead of a transfer
  std::string* Text = nullptr;  // a listing read into memory
  std::FILE* Source = nullptr;  // an upload
  std::int64_t SourceSize = 0;
  std::FILE* Sink = nullptr;       // a download
  std::string* Replies = nullptr;  // the server's answers, when wanted
  bool NoBody = false;
  FtpSession* Session = nullptr;
};

namespace {

// libcurl takes a returned count other than the one offered as a write error, so the full count
// must come back.
size_t FtpWriteText(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// fwrite counts items, hence the multiplication to bytes. On a full disk the count falls short,
// which makes libcurl fail the transfer.
size_t FtpWriteFile(char* data, size_t size, size_t count, void* user) {
  return std::fwrite(data, size, count, static_cast<std::FILE*>(user)) * size;
}

// The header lines a size question gives go to the body too; neither is
// wanted on standard output.
size_t FtpDropHeader(char*, size_t size, size_t count, void*) { return size * count; }

// The 0 that fread gives at the end of the file is what tells libcurl that the upload's data is
// finished.
size_t FtpReadFile(char* data, size_t size, size_t count, void* user) {
  return std::fread(data, size, count, static_cast<std::FILE*>(user)) * size;
}

// The login line would show the password in the trace.
std::string MaskedTraceLine(std::string line) {
  if (line.size() >= 5 && line.compare(0, 5, "PASS ") == 0) return "PASS ****";
  return line;
}

}  // namespace

// curl_easy_init may give null; that is not reported here but by the first Perform, which fails
// with "curl".
FtpSession::FtpSession(FtpSite site) : site_(std::move(site)), curl_(curl_easy_init()) {}

FtpSession::~FtpSession() {
  if (curl_) curl_easy_cleanup(static_cast<CURL*>(curl_));
}

std::string FtpSession::UrlOf(const std::string& remotePath, bool fromRoot) const {
  std::string url = "ftp://" + site_.Host + ":" + std::to_string(site_.Port) + "/";
  // An escaped slash names the path from the server's root, not from the
  // folder the login starts in.
  if (fromRoot) url += "%2F";
  std::size_t start = 0;
  while (start <= remotePath.size()) {
    std::size_t end = remotePath.find('/', start);
    if (end == std::string::npos) end = remotePath.size();
    const std::string segment = remotePath.substr(start, end - start);
    if (!segment.empty()) {
      if (url.back() != '/') url += '/';
      url += UrlEncode(segment);
    }
    if (end < remotePath.size() && url.back() != '/') url += '/';
    start = end + 1;
  }
  return url;
}

// Raw commands bypass the URL, so their paths are made absolute here: with the home "/home/u",
// both "x/y" and "/x/y" give "/home/u/x/y". A leading slash therefore does not mean the server's
// root.
std::string FtpSession::AbsolutePath(const std::string& remotePath) const {
  std::string path = home_;
  if (path.empty() || path.back() != '/') path += '/';
  std::string relative = remotePath;
  while (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
  return path + relative;
}

bool FtpSession::Perform(Request& request) {
  error_.clear();
  // A stop pressed between two commands stops the next one.
  if (abort_) {
    error_ = "aborted";
    return false;
  }
  auto* curl = static_cast<CURL*>(curl_);
  if (!curl) {
    error_ = "curl";
    return false;
  }
  // Clears the options of the previous request but keeps the open connection. Without it, an
  // upload or no-body setting would leak into the next command. In turn, every option needed must
  // be set again below.
  curl_easy_reset(curl);
  request.Session = this;
  curl_easy_setopt(curl, CURLOPT_URL, request.Url.c_str());
  // Keeps libcurl from using signals for its time-outs, which would be unsafe in a program with
  // several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, site_.TimeoutMs);
  // This option counts whole seconds: 30000 ms gives 30, but 500 ms would round down to 0, which
  // does not mean a short wait, so 1 is the least.
  curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, std::max(1L, site_.TimeoutMs / 1000));
  // A transfer that stops moving for the time-out fails; a slow one goes on.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, site_.TimeoutMs / 1000));
  curl_easy_setopt(curl, CURLOPT_USERNAME, site_.User.c_str());
  curl_easy_setopt(curl, CURLOPT_PASSWORD, site_.Password.c_str());
  // The "-" switches to active mode and lets libcurl pick this machine's own address for the
  // server to connect back to.
  if (!site_.Passive) curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
  if (site_.TryTls) curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
  // Names the full path in the transfer command itself instead of changing folder step by step.
  curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
  // libcurl leaves the progress callback uncalled by default; stopping, Waiting and Progress all
  // depend on this line.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &request);
  curl_easy_setopt(
      curl, CURLOPT_XFERINFOFUNCTION,
      +[](void* user, curl_off_t downTotal, curl_off_t downNow, curl_off_t /*upTotal*/,
          curl_off_t upNow) -> int {
        auto* req = static_cast<Request*>(user);
        FtpSession& session = *req->Session;
        if (session.abort_) return 1;
        if (session.Waiting) session.Waiting();
        // Waiting may run a window's events, among them the stop button, so the flag is read again
        // before any progress is reported. A non-zero answer makes libcurl end the transfer.
        if (session.abort_) return 1;
        // Listings and raw commands have neither file, so they report no progress. An upload's
        // total is the size measured before it began.
        if (session.Progress && (req->Sink || req->Source)) {
          if (req->Source)
            session.Progress(upNow, req->SourceSize);
          else
            session.Progress(downNow, downTotal);
        }
        return 0;
      });
  if (Trace) {
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(
        curl, CURLOPT_DEBUGFUNCTION,
        +[](CURL*, curl_infotype type, char* data, size_t size, void* user) -> int {
          // Lets just the dialogue with the server through; file contents and libcurl's own
          // remarks are left out.
          if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT) return 0;
          auto* session = static_cast<FtpSession*>(user);
          std::string text(data, size);
          std::size_t start = 0;
          // One call may carry several lines, so the text is cut at line feeds and Trace gets them
          // singly, without line ends or blank lines.
          while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) session->Trace(MaskedTraceLine(line));
            start = end + 1;
          }
          return 0;
        });
  }
  curl_slist* commands = nullptr;
  if (!request.Command.empty()) {
    std::size_t start = 0;
    while (start < request.Command.size()) {
      std::size_t end = request.Command.find('\n', start);
      if (end == std::string::npos) end = request.Command.size();
      // The list stores its own copy, so the temporary string may go. "CWD in\nPWD" becomes two
      // entries, sent in that order.
      commands = curl_slist_append(commands, request.Command.substr(start, end - start).c_str());
      start = end + 1;
    }
    // These go out after the login and before any transfer; an error answer to one of them ends
    // the request, so later ones are not sent.
    curl_easy_setopt(curl, CURLOPT_QUOTE, commands);
  }
  if (request.NoBody) curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  if (request.Replies) {
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, FtpWriteText);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, request.Replies);
  } else {
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, FtpDropHeader);
  }
  if (request.Text) {
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, FtpWriteText);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, request.Text);
  } else if (request.Sink) {
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, FtpWriteFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, request.Sink);
  } else {
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, FtpDropHeader);
  }
  if (request.Source) {
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, FtpReadFile);
    curl_easy_setopt(curl, CURLOPT_READDATA, request.Source);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(request.SourceSize));
  }
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  const CURLcode code = curl_easy_perform(curl);
  // The handle outlives this call and keeps the bare pointer, so it must let go of the list before
  // the list is freed.
  curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
  curl_slist_free_all(commands);
  if (code == CURLE_OK) return true;
  // Both conditions are needed: a transfer that fails for another reason just as the stop is
  // pressed keeps its real error text.
  if (abort_ && code == CURLE_ABORTED_BY_CALLBACK)
    error_ = "aborted";
  else
    error_ = errorText[0] ? errorText : curl_easy_strerror(code);
  return false;
}

// Logs in without fetching anything and remembers the folder the server put the user in. The path
// pointer belongs to the handle, so its text is copied into home_; if the server named none, "/"
// is used.
bool FtpSession::Connect() {
  Request request;
  request.Url = UrlOf("");
  request.NoBody = true;
  if (!Perform(request)) return false;
  char* entry = nullptr;
  curl_easy_getinfo(static_cast<CURL*>(curl_), CURLINFO_FTP_ENTRY_PATH, &entry);
  home_ = entry && *entry ? entry : "/";
  return true;
}

// The URL is there just to reach the server; the work is done by the command, and no transfer
// follows.
bool FtpSession::RunCommand(const std::string& command) {
  Request request;
  request.Url = UrlOf("");
  request.NoBody = true;
  request.Command = command;
  return Perform(request);
}

bool FtpSession::List(const std::string& folder, TDateTime today, std::vector<FtpListEntry>& entries,
                      bool fromRoot) {
  std::string text;
  Request request;
  request.Url = UrlOf(folder, fromRoot);
  // The closing slash makes libcurl list the folder; without it the last name would be fetched as
  // a file.
  if (request.Url.back() != '/') request.Url += '/';
  request.Text = &text;
  if (!Perform(request)) return false;
  // Reached only on success, so after a failure the caller's entries are unchanged.
  entries = ParseFtpListing(text, today);
  return true;
}

bool FtpSession::EnterFolder(const std::string& folder, std::string& current) {
  current.clear();
  std::string replies;
  Request request;
  request.Url = UrlOf("");
  request.NoBody = true;
  // Both commands travel in one request, so PWD answers for the folder just entered. If CWD is
  // refused, the request fails and current stays empty.
  request.Command = "CWD " + folder + "\nPWD";
  request.Replies = &replies;
  if (!Perform(request)) return false;
  // The last "257" answer names the folder in double quotes, an inner quote
  // doubled.
  const std::size_t answer = replies.rfind("257 ");
  const std::size_t open = answer == std::string::npos ? answer : replies.find('"', answer);
  if (open == std::string::npos) {
    // The exchange itself succeeded here, so Perform left no error text and one has to be set.
    error_ = "no current folder";
    return false;
  }
  // Reads up to the closing quote or the end of the line. The answer 257 "/in ""x""" gives the
  // folder /in "x": a doubled quote adds one and skips its twin, a single one ends the name.
  for (std::size_t i = open + 1; i < replies.size() && replies[i] != '\r' && replies[i] != '\n'; ++i) {
    if (replies[i] != '"') {
      current += replies[i];
    } else if (i + 1 < replies.size() && replies[i + 1] == '"') {
      current += '"';
      ++i;
    } else {
      break;
    }
  }
  return true;
}

bool FtpSession::Upload(const std::string& localPath, const std::string& remotePath, bool fromRoot) {
  std::error_code error;
  const std::filesystem::path source = ToFsPath(localPath);
  const auto size = std::filesystem::file_size(source, error);
  // A file whose size cannot be read is not opened at all, so both failures share the message
  // below.
  std::FILE* file = error ? nullptr : std::fopen(source.c_str(), "rb");
  if (!file) {
    error_ = "cannot open " + localPath;
    return false;
  }
  Request request;
  request.Url = UrlOf(remotePath, fromRoot);
  request.Source = file;
  request.SourceSize = static_cast<std::int64_t>(size);
  const bool ok = Perform(request);
  std::fclose(file);
  return ok;
}

bool FtpSession::Download(const std::string& remotePath, const std::string& localPath, bool replaceExisting) {
  const std::filesystem::path target = ToFsPath(localPath);
  std::error_code error;
  if (!replaceExisting && std::filesystem::exists(target, error)) {
    error_ = "exists";
    return false;
  }
  std::filesystem::path temporary = target;
  // "a.xml" is fetched as "a.xml.download" in the same folder, so the final rename stays on one
  // file system. A leftover of that name is overwritten.
  temporary += ".download";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    error_ = "cannot create " + temporary.string();
    return false;
  }
  Request request;
  request.Url = UrlOf(remotePath);
  request.Sink = file;
  bool ok = Perform(request);
  // fclose writes out the last buffered bytes, so a full disk may show only now. It must stay
  // first in the condition, or a failed transfer would leave the file open; testing ok keeps the
  // earlier error text.
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    error_ = "cannot write " + temporary.string();
  }
  if (ok) {
    // The rename replaces an existing target, and until then the old file is untouched.
    std::filesystem::rename(temporary, target, error);
    if (error) {
      ok = false;
      error_ = error.message();
    }
  }
  // Reusing error is harmless here, since its message has already been copied into error_.
  if (!ok) std::filesystem::remove(temporary, error);
  return ok;
}

std::int64_t FtpSession::Size(const std::string& remotePath) {
  Request request;
  request.Url = UrlOf(remotePath);
  request.NoBody = true;
  if (!Perform(request)) return -1;
  // Stays negative when the server gives no size, which keeps "unknown" (-1) apart from an empty
  // file (0).
  curl_off_t length = -1;
  curl_easy_getinfo(static_cast<CURL*>(curl_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  return length < 0 ? -1 : static_cast<std::int64_t>(length);
}

bool FtpSession::Delete(const std::string& remotePath) {
  return RunCommand("DELE " + AbsolutePath(remotePath));
}

bool FtpSession::Rename(const std::string& from, const std::string& to) {
  // A line break in a name would smuggle in a command of its own.
  if ((from + to).find_first_of("\r\n") != std::string::npos) {
    error_ = "bad name";
    return false;
  }
  // RNTO must directly follow RNFR on the same connection, hence one request. With the home
  // "/home/u", renaming a to b sends "RNFR /home/u/a", then "RNTO /home/u/b"; if the first is
  // refused, the second is not sent.
  return RunCommand("RNFR " + AbsolutePath(from) + "\nRNTO " + AbsolutePath(to));
}

// When the server refuses, the answer is false and the reason is in Error().
bool FtpSession::MakeFolder(const std::string& remotePath) {
  return RunCommand("MKD " + AbsolutePath(remotePath));
}

bool FtpSession::RemoveFolder(const std::string& remotePath) {
  return RunCommand("RMD " + AbsolutePath(remotePath));
}

}  // namespace vyr
