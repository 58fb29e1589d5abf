#pragma once

#include <QString>

#include <exception>

// An error with the number and description that the user sees as
// "number - description". Business refusals inside a filing carry their own
// numbers so that the one handler reports them and rolls back.
class Errore : public std::exception
{
public:
    Errore(qint64 numero, QString descrizione)
        : m_numero(numero)
        , m_descrizione(std::move(descrizione))
        , m_utf8(m_descrizione.toUtf8())
    {
    }

    qint64 Numero() const { return m_numero; }
    const QString &Descrizione() const { return m_descrizione; }
    QString Testo() const { return QString::number(m_numero) + QStringLiteral(" - ") + m_descrizione; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    qint64 m_numero;
    QString m_descrizione;
    QByteArray m_utf8;
};

// Numbers the database layer gives, as the original provider did.
inline constexpr qint64 ErroreVincolo = -2147217887; // a constraint refused the change
inline constexpr qint64 ErroreDatabase = -2147467259; // any other database failure
