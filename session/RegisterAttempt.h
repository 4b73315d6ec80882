#pragma once

#include <string>
#include <string_view>

#include "session/PortalClient.h"
#include "session/UserProfile.h"

// One registration of the registration dialog, free of widgets: the dialog checks the form on its
// own thread, a worker sends it and reads the answer, and the dialog applies the result.
namespace account {

inline constexpr const char* kNameTakenText = "用户名已存在";
// The portal's "msg" for a taken name, in any letter case.
inline constexpr std::string_view kNameTakenMsg = "username_exists";

// The mark beside each row of the form.
enum class Mark { Correct, Wrong };
struct RegisterMarks {
    Mark name;
    Mark password;
    Mark confirmation;
};
inline constexpr RegisterMarks kMismatchMarks{Mark::Correct, Mark::Correct, Mark::Wrong};
inline constexpr RegisterMarks kNameTakenMarks{Mark::Wrong, Mark::Correct, Mark::Correct};

enum class RegisterCheck {
    Incomplete,  // no name or no password: nothing is shown and nothing sent
    Mismatch,    // the confirmation differs (byte by byte): the marks, nothing sent
    Send,
};

RegisterCheck CheckRegisterInput(std::string_view name, std::string_view password,
                                 std::string_view confirmation);

enum class RegisterOutcome {
    Failed,     // no answer, not JSON, a refusal, or no session in it: nothing shown
    NameTaken,  // "msg" is "username_exists" in any letter case
    Registered,
};

struct RegisterResult {
    RegisterOutcome outcome = RegisterOutcome::Failed;
    UserProfile profile;  // filled when registered
};

// Registered only for "error" 0 (or missing) and a profile that reads whole with a non-empty
// token: a refusal must never sign the player in with no session.
RegisterResult ReadRegisterAnswer(std::string_view answer);

// Sends "user.reg" and reads the answer. Blocks for at most the client's time-outs; touches
// neither widgets nor files.
RegisterResult DoRegister(const std::string& name, const std::string& password,
                          session::PortalClient& portal = session::DefaultPortalClient());

}  // namespace account
