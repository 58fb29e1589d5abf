#pragma once

#include "TessaroExport.h"

#include <QObject>
#include <QString>

#include <memory>

// Converts one bitmap file into one JPEG file of a given quality. The
// setters refuse a bad value (Errore of platform/db/Errore.h, the old value
// kept); Converti raises ConversioneOk inside itself, before it returns.
//
// Held through a shared_ptr, the object lives until its Converti has
// returned even when the handler drops the last reference; deleted inside
// the handler by other means, Converti touches nothing of it afterwards.
class TESSARO_EXPORT cConverti : public QObject, public std::enable_shared_from_this<cConverti>
{
    Q_OBJECT
    Q_CLASSINFO("ClassId", "{28B4F222-FB58-44A1-A7CF-F4A403106FC7}")
    Q_CLASSINFO("InterfaceId", "{A92C17E8-D306-448E-9605-792334031C9B}")
    Q_CLASSINFO("EventInterfaceId", "{5F40F686-A268-4065-90E5-2681935A28CF}")
    Q_CLASSINFO("Interface", "_cConverti")
    Q_CLASSINFO("EventInterface", "__cConverti")
    Q_CLASSINFO("TypeLibrary", "Tessaro")

public:
    // The numbers the caller sees.
    static constexpr qint64 ErroreSorgente = -2147220504;     // 800403E8
    static constexpr qint64 ErroreDestinazione = -2147220503; // 800403E9
    static constexpr qint64 ErroreArgomento = 5;
    static constexpr qint64 ErroreConversione = -2147221504;  // 80040000

    explicit cConverti(QObject *parent = nullptr);

    const QString &ConvertiBMPSource() const { return m_sorgente; }
    void setConvertiBMPSource(const QString &valore);
    const QString &ConvertiBMPDestination() const { return m_destinazione; }
    void setConvertiBMPDestination(const QString &valore);
    qint32 ConvertiBMPQuality() const { return m_qualita; }
    void setConvertiBMPQuality(qint32 valore);

    void Converti();

signals:
    void ConversioneOk(QString &strNomeFile);

private:
    QString m_sorgente;
    QString m_destinazione;
    qint32 m_qualita = 0;
};
