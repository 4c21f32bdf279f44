#pragma once

// A desktop's session manager for the tests: XSMP over ICE on a local socket (libSM's manager
// side), in a thread of its own so that the test may wait on its programs as it likes. A program
// started with address() in SESSION_MANAGER (on an X display) registers with it; the test then
// logs out, asking the program to save and then to end, or breaks the connection as a session
// manager that dies does. libSM has one manager a process: one fixture a test program.

#include <QByteArray>

#include <memory>

class QThread;

class SessionManagerFixture
{
public:
    SessionManagerFixture();
    ~SessionManagerFixture();

    bool ok() const;
    // The value of SESSION_MANAGER for a program that is to register.
    QByteArray address() const;
    // Programs registered so far.
    int registered() const;

    // A logout: save and end (shutdown), the teacher may be asked (interact) or not.
    void logout(bool interact);
    // The connection goes from this side.
    void breakConnection();

    // What the program answered the logout: -1 nothing yet, 0 it cancels, 1 saved.
    int answer() const;
    // Whether it asked to talk to the teacher, and was let.
    bool askedToInteract() const;

    class Worker;

private:
    std::unique_ptr<QThread> m_thread;
    std::unique_ptr<Worker> m_worker;
};
