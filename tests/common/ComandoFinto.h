#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>

#include <sys/types.h>

// A recording stand-in for a desktop command (xdg-open, xdg-email) put first
// on PATH while it lives. Each call logs its arguments, then runs the shell
// lines of azione, if any, and exits with the given code. With an attesa it
// first writes its pid and stays that long, as a viewer the user keeps open.
class ComandoFinto
{
public:
    ComandoFinto(const QString &nome, int codiceUscita = 0, const QString &azione = {},
                 std::chrono::milliseconds attesa = {});
    ~ComandoFinto();

    // The argument lists of every call so far.
    QList<QStringList> chiamate() const;
    // The pid written by the latest call that waits; 0 before one has.
    pid_t pid() const;

private:
    QTemporaryDir m_dir;
    QString m_log;
    QString m_pid;
    QByteArray m_pathPrecedente;
};
