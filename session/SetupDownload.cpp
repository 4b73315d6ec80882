/*
 * Fetches an offered setup program and puts it in the version folder only after it has matched its
 * signed manifest. The small signature file comes first, because its manifest supplies the size
 * and the SHA-256 that the larger download is held to. Both files are written as staged files and
 * moved to their final names at the very end. Every way out is reported as a SetupDownloadOutcome,
 * and the cancel flag is shared with both transfers.
 */
#include "session/SetupDownload.h"

#include <system_error>

#include "api/HttpClient.h"
#include "session/StagedFile.h"

namespace session {
namespace {

constexpr char kAgent[] = "RookIE/1.0";
constexpr long kConnectTimeoutMs = 10000;
constexpr long kSignatureTimeoutMs = 15000;

bool IsHttpAddress(const std::string& url) {
    const std::size_t colon = url.find("://");
    if (colon == std::string::npos) {
        return false;
    }
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return scheme == "http" || scheme == "https";
}

api::HttpOptions Options(const std::atomic<bool>& cancel) {
    api::HttpOptions options;
    options.userAgent = kAgent;
    options.connectTimeoutMs = kConnectTimeoutMs;
    // Only the address is kept, so the flag must outlive the request.
    options.cancel = &cancel;
    return options;
}

SetupDownloadOutcome Outcome(SetupDownloadResult result, std::string detail,
                             platform::SetupCheck check = platform::SetupCheck::Passed) {
    return {result, check, std::move(detail)};
}

// The transfer's end as an outcome; none when the body came whole with status 200.
std::optional<SetupDownloadOutcome> TransferFault(const api::HttpResponse& response,
                                                  const std::atomic<bool>& cancel,
                                                  SetupDownloadResult onStatus) {
    // Asked first, so that a transfer cut short by the player reads as Cancelled and not as
    // Failed. A cancel that comes just after a complete body counts too.
    if (cancel.load()) {
        return Outcome(SetupDownloadResult::Cancelled, "cancelled");
    }
    if (!response.complete) {
        return Outcome(SetupDownloadResult::Failed, response.error);
    }
    if (response.status != 200) {
        return Outcome(onStatus, "status " + std::to_string(response.status));
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path SetupPath(const std::filesystem::path& versionFolder,
                                const std::string& version) {
    return versionFolder / SetupFileName(version);
}

std::filesystem::path SignaturePath(const std::filesystem::path& setupPath) {
    return setupPath.string() + ".sig";
}

SetupDownloadOutcome DownloadSetup(const UpgradeOffer& offer,
                                   const std::filesystem::path& versionFolder,
                                   const std::vector<platform::PublicKey>& keys,
                                   const std::atomic<bool>& cancel,
                                   const SetupDownloadLimits& limits) {
    // The version becomes part of a file name further down, so it is checked before anything is
    // requested or written.
    if (!IsHttpAddress(offer.filePath) || !IsSafeVersionText(offer.version)) {
        return Outcome(SetupDownloadResult::Refused, "not an http(s) address or a safe version");
    }
    // Without a key no signature could pass, so nothing is requested.
    if (keys.empty()) {
        return Outcome(SetupDownloadResult::Rejected, "", platform::SetupCheck::NoKey);
    }

    api::HttpOptions signatureOptions = Options(cancel);
    signatureOptions.maxBodyBytes = platform::kMaxSignatureFileBytes;
    signatureOptions.totalTimeoutMs = kSignatureTimeoutMs;
    std::string signature;
    const api::HttpResponse signatureResponse =
        api::HttpGet(offer.filePath + ".sig", signatureOptions, [&](std::string_view chunk) {
            signature.append(chunk);
            return true;
        });
    // A status other than 200 means here that the offer has no signature; for the setup program
    // itself the same status is a plain failure.
    if (auto fault = TransferFault(signatureResponse, cancel, SetupDownloadResult::NoSignature)) {
        return *fault;
    }
    // Filled in by the check; its size and hash are used only once the result is Passed.
    platform::SetupManifest manifest;
    const platform::SetupCheck check =
        platform::CheckSignatureFile(signature, offer.version, keys, manifest);
    if (check != platform::SetupCheck::Passed) {
        return Outcome(SetupDownloadResult::Rejected, "", check);
    }
    // Even a signed size must keep to the caller's bound, and this is settled before any of the
    // program is fetched.
    if (manifest.size > limits.maxBytes) {
        return Outcome(SetupDownloadResult::Rejected, "signed size over the bound",
                       platform::SetupCheck::ContentDiffers);
    }

    // The error needs no look of its own: if the folder is missing, the staged files cannot be
    // created in it, and that is reported below.
    std::error_code ignored;
    std::filesystem::create_directories(versionFolder, ignored);
    StagedFile setup(versionFolder, 0600);
    StagedFile signatureCopy(versionFolder, 0600);
    if (!setup.Created() || !signatureCopy.Created() || !signatureCopy.Write(signature)) {
        return Outcome(SetupDownloadResult::Failed, "cannot write in " + versionFolder.string());
    }
    api::HttpOptions fileOptions = Options(cancel);
    fileOptions.maxBodyBytes = static_cast<std::size_t>(manifest.size);  // one byte more ends it
    fileOptions.lowSpeedSeconds = limits.stallSeconds;
    fileOptions.totalTimeoutMs = limits.totalSeconds * 1000;
    platform::Sha256 sha;
    std::uint64_t received = 0;
    bool written = true;
    const api::HttpResponse response =
        api::HttpGet(offer.filePath, fileOptions, [&](std::string_view chunk) {
            // Counts and hashes the same chunks that go to the file, so the finished file need not
            // be read again.
            received += chunk.size();
            sha.Add(chunk);
            // False for a cancel as well as for a failed write; TransferFault tells them apart by
            // looking at the flag.
            written = !cancel.load() && setup.Write(chunk);
            return written;
        });
    if (auto fault = TransferFault(response, cancel, SetupDownloadResult::Failed)) {
        return *fault;
    }
    // Catches a failed write when the transfer itself still ended as complete with status 200.
    if (!written) {
        return Outcome(SetupDownloadResult::Failed, "cannot write the setup program");
    }
    // The transfer's limit stops a body that is too long; this also finds one that is too short or
    // has other content.
    if (received != manifest.size || sha.FinishHex() != manifest.sha256) {
        return Outcome(SetupDownloadResult::Rejected, "", platform::SetupCheck::ContentDiffers);
    }
    const std::filesystem::path target = SetupPath(versionFolder, offer.version);
    // The signature first: a setup program in place always has its own beside it.
    if (!signatureCopy.MoveTo(SignaturePath(target)) || !setup.MoveTo(target)) {
        return Outcome(SetupDownloadResult::Failed, "cannot put the setup program in place");
    }
    return Outcome(SetupDownloadResult::Saved, target.string());
}

}  // namespace session
