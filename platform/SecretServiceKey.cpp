#include "platform/SecretServiceKey.h"

#include <libsecret/secret.h>

#include <memory>

namespace platform::secretservice {
namespace {

constexpr char kLabel[] = "Orvix token key";
constexpr char kIdAttribute[] = "key-id";

const SecretSchema* Schema() {
    // Items are found by their attributes alone, so a key copied into another keyring with
    // secret-tool (which names no schema) is found too.
    static SecretSchema* const schema = secret_schema_new(
        "org.orvix.Launcher.TokenKey", SECRET_SCHEMA_DONT_MATCH_NAME, "application",
        SECRET_SCHEMA_ATTRIBUTE_STRING, "purpose", SECRET_SCHEMA_ATTRIBUTE_STRING, kIdAttribute,
        SECRET_SCHEMA_ATTRIBUTE_STRING, nullptr);
    return schema;
}

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using Result = std::unique_ptr<GAsyncResult, ObjectUnref>;
using Error = std::unique_ptr<GError, ErrorFree>;

// Runs one asynchronous libsecret call on a main context of this thread's own, so that it
// neither needs nor disturbs the window's event loop, and cancels it once the wait is over.
class BoundedCall {
public:
    BoundedCall() : context_(g_main_context_new()) { g_main_context_push_thread_default(context_); }
    ~BoundedCall() {
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }
    BoundedCall(const BoundedCall&) = delete;
    BoundedCall& operator=(const BoundedCall&) = delete;

    template <typename Start>
    Result Run(Start start) {
        std::unique_ptr<GCancellable, ObjectUnref> cancellable(g_cancellable_new());
        GSource* timeout = g_timeout_source_new(kSecretServiceWaitMs);
        g_source_set_callback(timeout, &Cancel, cancellable.get(), nullptr);
        g_source_attach(timeout, context_);
        start(cancellable.get(), &Done, this);
        while (!result_) {
            g_main_context_iteration(context_, TRUE);
        }
        g_source_destroy(timeout);
        g_source_unref(timeout);
        return std::move(result_);
    }

private:
    static gboolean Cancel(gpointer cancellable) {
        g_cancellable_cancel(static_cast<GCancellable*>(cancellable));
        return G_SOURCE_REMOVE;
    }
    static void Done(GObject*, GAsyncResult* result, gpointer self) {
        static_cast<BoundedCall*>(self)->result_.reset(
            static_cast<GAsyncResult*>(g_object_ref(result)));
    }

    GMainContext* context_;
    Result result_;
};

// GLib ends the process when the session bus it shares goes away. The launcher's end is its own,
// made on the session's signals; the keyring's connection must not make it for it.
void KeepRunningWhenTheBusGoes() {
    static const bool once = [] {
        if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
            g_dbus_connection_set_exit_on_close(bus, FALSE);
            g_object_unref(bus);
        }
        return true;
    }();
    (void)once;
}

std::string Describe(const Error& error) {
    return error ? std::string(error->message) : std::string("no answer");
}

// Trailing white space is allowed: a key copied by hand with secret-tool may end in a newline.
bool KeyFromHex(const char* text, keyfile::Key& key) {
    std::string_view hex(text != nullptr ? text : "");
    while (!hex.empty() && g_ascii_isspace(hex.back())) {
        hex.remove_suffix(1);
    }
    if (hex.size() != key.size() * 2) {
        return false;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        const int high = g_ascii_xdigit_value(hex[2 * i]);
        const int low = g_ascii_xdigit_value(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        key[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return true;
}

std::string KeyToHex(const keyfile::Key& key) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : key) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0f];
    }
    return text;
}

using Collection = std::unique_ptr<SecretCollection, ObjectUnref>;

// The player is never asked to make a keyring for the launcher's sake: without a default one
// (a desktop whose keyring was never set up) the key file serves.
Collection DefaultKeyring(std::string& problem) {
    BoundedCall call;
    const Result result =
        call.Run([](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
            secret_collection_for_alias(nullptr, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE,
                                        cancellable, done, data);
        });
    GError* raw = nullptr;
    Collection collection(secret_collection_for_alias_finish(result.get(), &raw));
    const Error error(raw);
    if (!collection) {
        problem = error ? Describe(error) : "no default keyring";
    }
    return collection;
}

std::string IdOf(SecretItem* item) {
    GHashTable* attributes = secret_item_get_attributes(item);
    const auto* id = static_cast<const char*>(g_hash_table_lookup(attributes, kIdAttribute));
    std::string text = id != nullptr ? id : "";
    g_hash_table_unref(attributes);
    return text;
}

GList* SearchItems(std::string& problem, bool& answered) {
    GHashTable* attributes =
        secret_attributes_build(Schema(), "application", "orvix", "purpose", "token-key", nullptr);
    BoundedCall call;
    const Result result =
        call.Run([attributes](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
            const auto flags = static_cast<SecretSearchFlags>(
                SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS);
            secret_service_search(nullptr, Schema(), attributes, flags, cancellable, done, data);
        });
    g_hash_table_unref(attributes);
    GError* raw = nullptr;
    GList* items = secret_service_search_finish(nullptr, result.get(), &raw);
    const Error error(raw);
    answered = !error;
    problem = error ? Describe(error) : "no key in the keyring";
    return items;
}

}  // namespace

// Locked items are asked to be unlocked (the keyring prompts the player) and come back locked
// when the player refuses: that is no answer, never a missing key, so no key is replaced.
Lookup LookupTokenKeys() {
    KeepRunningWhenTheBusGoes();
    Lookup lookup;
    bool answered = false;
    GList* items = SearchItems(lookup.problem, answered);
    lookup.status = answered ? Status::Missing : Status::NoService;
    bool locked = false;
    for (GList* item = items; item != nullptr; item = item->next) {
        auto* secretItem = static_cast<SecretItem*>(item->data);
        SecretValue* value = secret_item_get_secret(secretItem);
        StoredKey stored;
        if (secret_item_get_locked(secretItem) || value == nullptr) {
            locked = true;
            lookup.problem = "the keyring stays locked";
        } else if (KeyFromHex(secret_value_get_text(value), stored.key)) {
            stored.id = IdOf(secretItem);
            lookup.keys.push_back(stored);
        } else {
            lookup.problem = "the keyring's item holds no key";
        }
        if (value != nullptr) {
            secret_value_unref(value);
        }
    }
    g_list_free_full(items, g_object_unref);
    if (!lookup.keys.empty()) {
        lookup.status = Status::Found;
        lookup.problem.clear();
    } else if (locked) {
        lookup.status = Status::NoService;
    } else if (lookup.status == Status::Missing) {
        // Some services list nothing of a locked collection.
        std::string problem;
        const Collection keyring = DefaultKeyring(problem);
        if (keyring && secret_collection_get_locked(keyring.get())) {
            lookup.status = Status::NoService;
            lookup.problem = "the keyring stays locked";
        }
    }
    return lookup;
}

std::string StoreTokenKey(const StoredKey& key) {
    KeepRunningWhenTheBusGoes();
    std::string problem;
    const Collection keyring = DefaultKeyring(problem);
    if (!keyring) {
        return problem;
    }
    GHashTable* attributes =
        secret_attributes_build(Schema(), "application", "orvix", "purpose", "token-key",
                                kIdAttribute, key.id.c_str(), nullptr);
    const std::string hex = KeyToHex(key.key);
    SecretValue* value = secret_value_new(hex.c_str(), -1, "text/plain");
    BoundedCall call;
    const Result result =
        call.Run([&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
            secret_item_create(keyring.get(), Schema(), attributes, kLabel, value,
                               SECRET_ITEM_CREATE_NONE, cancellable, done, data);
        });
    secret_value_unref(value);
    g_hash_table_unref(attributes);
    GError* raw = nullptr;
    std::unique_ptr<SecretItem, ObjectUnref> item(secret_item_create_finish(result.get(), &raw));
    const Error error(raw);
    return item ? std::string() : Describe(error);
}

}  // namespace platform::secretservice
