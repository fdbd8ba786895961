/*
 * Starts a private Xvfb child process and learns its display number through a pipe given to it
 * with -displayfd; the destructor stops the child with SIGTERM and reaps it. requireXServer keeps
 * one such server in a function-local static, so the first call starts it and every call points
 * DISPLAY at it.
 */
#include "tests/support/x_server.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

PrivateXServer::PrivateXServer(const std::vector<std::string>& arguments) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    // The child keeps only the write end, passes its descriptor number after -displayfd, and exits
    // with 127 if exec fails.
    if (pid_ == 0) {
        close(fds[0]);
        std::vector<std::string> words{"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-noreset"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        execvp("Xvfb", argv.data());
        _exit(127);
    }
    // With the parent's write end closed, read returns end of file once the child closes or exits,
    // so a child that never reports leaves number empty.
    close(fds[1]);
    // Xvfb writes the number and the newline separately; closing the pipe before the newline
    // has arrived kills it with "Cannot write display number".
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) throw std::runtime_error("Xvfb did not start (is it installed?)");
    display_ = ":" + std::to_string(std::atoi(number.c_str()));
}

PrivateXServer::~PrivateXServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

const std::string& requireXServer() {
    static PrivateXServer server({"-screen", "0", "1280x1024x24"});
    setenv("DISPLAY", server.display().c_str(), 1);
    return server.display();
}

}  // namespace testsupport
