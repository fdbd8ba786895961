#pragma once

#include <functional>
#include <string>

namespace platform {

enum class MessageIcon { Error, Warning, Information, Question };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

// Starts GTK once for message boxes and dialogs alike, keeping the program's own X error handlers
// for its own connections; false when no display can be opened. Every GTK start goes through here.
bool startDialogToolkit();

// A modal dialog with the text, caption, icon and buttons; returns the button pressed. With no
// display the text goes to standard error and the default answer (Ok, or Yes) is returned. A
// termination signal (termination.h) closes a box that is up, and after one the text goes to
// standard error: both answer as the close box would (Ok, or No).
MessageAnswer showMessageBox(const std::string& text, const std::string& caption,
                             MessageIcon icon, MessageButtons buttons = MessageButtons::Ok);

// From now on no box is shown: each message goes to standard error as "program: text" and the
// default answer (Ok, or Yes) is taken. For runs started by a screensaver host, where nobody
// could answer a box over a locked screen.
void writeMessagesToStandardError(const std::string& programName);

// Test seam: while set, every message is handed to the recorder instead of being shown, and the
// recorder's answer is returned.
using MessageRecorder = std::function<MessageAnswer(const std::string& text, const std::string& caption,
                                                    MessageIcon icon, MessageButtons buttons)>;
void setMessageRecorder(MessageRecorder recorder);

}  // namespace platform
