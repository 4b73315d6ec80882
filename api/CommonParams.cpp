// The common fields every request carries, and the block that closes every query.
#include <cstdint>
#include <ctime>
#include <string_view>

#include "api/CommonUtils.h"
#include "api/MachineText.h"
#include "api/QueryEncoding.h"
#include "platform/LogMask.h"
#include "platform/MachineFacts.h"

using api::EncodeQueryValue;

// Only the low 32 bits of the clock are kept, so the result turns negative once the count of
// seconds passes 2147483647.
int CCommonUtils::GetCurrentUnixTime() {
    return static_cast<int>(static_cast<std::uint32_t>(std::time(nullptr)));
}

std::string CCommonUtils::GetMacAdd() {
    return api::FormatMacAddress(platform::Machine()->Adapters());
}

std::string CCommonUtils::GetSystemName() {
    return api::OperatingSystemName(platform::Machine()->Version());
}

std::string CCommonUtils::GetRatio() {
    return api::FormatRatio(platform::Machine()->PrimaryScreen());
}

// Never measured: the portal expects the same figure from every machine.
std::string CCommonUtils::GetHardInfo() {
    return "320GB";
}

std::string CCommonUtils::GetMemmory() {
    return api::FormatMemory(platform::Machine()->TotalMemoryBytes());
}

void CCommonUtils::InitParam(api::ParamMap& params) {
    params.clear();
    params["reqTime"] = std::to_string(GetCurrentUnixTime());
    params["uuid"] = GetMacAdd();
    params["channelId"] = "1";
    params["system"] = GetSystemName();
    params["ratio"] = GetRatio();
    params["hardpan"] = GetHardInfo();
    params["memory"] = GetMemmory();
}

// The block's order is fixed and differs from the sorted order of the signature.
std::string CCommonUtils::FormatCommonBlock(const api::ParamMap& params, const std::string& sign) {
    // Values come back from the map that was signed and are not measured again: a second reading
    // of the clock could give a reqTime other than the signed one. An absent name keeps its place
    // with an empty value, and the sign goes in without encoding.
    auto value = [&params](const char* name) {
        const auto found = params.find(name);
        return found == params.end() ? std::string() : EncodeQueryValue(found->second);
    };
    return "reqTime=" + value("reqTime") + "&uuid=" + value("uuid") +
           "&channelId=" + value("channelId") + "&sign=" + sign + "&system=" + value("system") +
           "&ratio=" + value("ratio") + "&hardpan=" + value("hardpan") +
           "&memory=" + value("memory");
}

// Each Field refers to its text without owning it, so the list must not outlive the caller's
// strings; building it inside the call keeps to that. Only values are encoded, so the action and
// the field names must already be fit for a query.
std::string CCommonUtils::OwnFields(const char* action, std::initializer_list<Field> fields) {
    std::string query = std::string("action=") + action;
    for (const Field& field : fields) {
        query += '&';
        query += field.name;
        query += '=';
        const std::string encoded = EncodeQueryValue(field.value);
        query += encoded;
        // The log masks these wherever they show up, also without their field's name.
        if (std::string_view(field.name) == "password" || std::string_view(field.name) == "ssid") {
            // Both spellings are registered because the address holds the encoded one while other
            // text may hold the plain one. This happens before the query is returned, and so
            // before anyone can log it.
            platform::AddLogSecret(field.value);
            platform::AddLogSecret(encoded);
        }
    }
    return query;
}

std::string CCommonUtils::SignedQuery(const char* action, std::initializer_list<Field> fields) {
    api::ParamMap params;
    // InitParam empties the map, so it must run before the action and the fields go in. A field
    // named like a common one, say "uuid", would replace that value in the map and thus in the
    // block as well.
    InitParam(params);
    params["action"] = action;
    for (const Field& field : fields) {
        params[field.name] = field.value;
    }
    // The map holds the plain texts; encoding happens when the query is put together below. For
    // "user.info" that gives "action=user.info&ssid=...&reqTime=...&uuid=...&channelId=1&sign=..."
    // and the rest of the block.
    const std::string sign = MakeSign(params);
    return OwnFields(action, fields) + '&' + FormatCommonBlock(params, sign);
}
