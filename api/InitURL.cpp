// Loads the configured page addresses from the portal, once per run.
#include <json/json.h>

#include <memory>

#include "api/CommonUtils.h"
#include "api/PageTable.h"

namespace {

// A text read as the JSON library converts scalars; arrays and objects have no text.
bool ReadText(const Json::Value& value, std::string& text) {
    if (value.isNull()) {
        text.clear();
        return true;
    }
    if (value.isString() || value.isBool() || value.isNumeric()) {
        text = value.asString();
        return true;
    }
    return false;
}

bool ParseJson(const std::string& text, Json::Value& root) {
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    return reader->parse(text.data(), text.data() + text.size(), &root, &errors);
}

}  // namespace

void CCommonUtils::InitURL() {
    std::string answer;
    if (!GetRelateURL(answer)) {
        return;
    }
    Json::Value root;
    if (!ParseJson(answer, root) || !root.isObject()) {
        return;
    }
    const Json::Value& res = root["res"];
    if (!res.isObject() || res.empty()) {
        return;
    }
    static constexpr std::pair<URL_TYPE, const char*> kKeys[] = {
        {URL_FIND_PWD, "find_pwd"},     {URL_CHANGE_FACE_LOG, "change_face_log"},
        {URL_CHANGE_PWD, "change_pwd"}, {URL_PRIVILE_HELP, "privile_help"},
        {URL_BBS, "bbs_url"},           {URL_PAY, "pay_url"},
        {URL_EXCHANGE, "exchange_url"},
    };
    for (const auto& [type, key] : kKeys) {
        std::string address;
        if (!ReadText(res[key], address)) {
            return;  // what was stored before the odd member stays
        }
        api::StorePageAddress(type, address);
    }
}
