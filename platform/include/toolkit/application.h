// The application object: pumps the thread's messages for waiting loops and shows exceptions.
#pragma once

#include <atomic>
#include <exception>
#include <string>

#include "events.h"
#include "object.h"

class TApplication : public TObject {
public:
    // Handles every message waiting in the calling thread's queue, then returns.
    void ProcessMessages();
    // The message loop: handles messages until the application terminates. An exception that
    // escapes a message's handling goes to HandleException and the loop goes on.
    void Run();
    // Asks the message loop to end.
    void Terminate();
    bool Terminated() const { return terminated_; }

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }

    // OnException when assigned, else ShowException.
    void HandleException(const std::exception& e);
    // A message box with the text (a full stop added when its last character sorts after "."),
    // the title as caption, and the stop icon.
    void ShowException(const std::exception& e);
    static std::string ExceptionText(const std::string& message);

    TEvent<TObject*, const std::exception&> OnException;

private:
    std::atomic<bool> terminated_{false};
    std::string title_;
};

extern TApplication* Application;
