/*
 * Implements SignInHost with plain containers that a test can inspect after driving a dialog. Each
 * call passes through Note, which compares the calling thread with the one window belongs to and
 * hands its argument back unchanged. Sessions are kept in a map by name, while sign-ins and dialog
 * registrations are appended to vectors and so keep their order.
 */
#pragma once

#include <QThread>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

#include "ui/account/SignInHost.h"

// A main window stand-in that keeps the saved sessions as the real one does and records what
// the dialogs ask of it, and from which thread.
class RecordingHost : public SignInHost {
public:
    RecordingHost() {
        window.setGeometry(100, 50, 840, 718);
        window.show();
    }

    QWidget* HostWindow() override { return Note(&window); }
    std::vector<std::string> SavedNames() const override { return Note(savedNames); }
    std::string GetSavedSession(const std::string& name) const override {
        const auto found = tokenByName.find(name);
        // An unknown name gives an empty string; HasSavedSession tells it apart from a token saved
        // empty.
        return Note(found == tokenByName.end() ? std::string() : found->second);
    }
    bool HasSavedSession(const std::string& name) const override {
        return Note(tokenByName.count(name) != 0);
    }
    void SetSavedSession(const std::string& name, const std::string& token) override {
        // The value is of no use here; the call is made for its thread check.
        Note(0);
        tokenByName[name] = token;
    }
    void SignedIn(const std::string& name, const UserProfile& signedInProfile) override {
        Note(0);
        signedIn.push_back(name);
        profile = signedInProfile;
    }
    void SignedInAddedAccount(const std::string& name, const UserProfile& addedProfile) override {
        SignedIn(name, addedProfile);
        addedAccounts.push_back(name);
    }
    void SetOpenAccountDialog(QWidget* dialog) override {
        Note(0);
        openDialogs.push_back(dialog);
    }

    QWidget window;
    std::vector<std::string> savedNames;
    std::map<std::string, std::string> tokenByName;
    std::vector<std::string> signedIn;
    std::vector<std::string> addedAccounts;  // of them, those the add-account dialog signed in
    UserProfile profile;
    std::vector<QWidget*> openDialogs;
    // Mutable because const getters set it through Note. Once true it stays true.
    mutable bool calledOffThread = false;

private:
    template <typename T>
    T Note(T value) const {
        if (QThread::currentThread() != window.thread()) {
            calledOffThread = true;
        }
        return value;
    }
};
