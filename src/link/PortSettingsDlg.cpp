/*
 * Edits the port number and, for each port from kMinPort to kMaxPort, the device path that number
 * maps to. Construction lists the detected serial ports, sizes every device box from the widest
 * path in sight, and adds one editable combo box per port. Values are filled on first show, where
 * a per-port environment variable overrides the stored path and locks its box. On accept the
 * number is range-checked and the enabled boxes' paths are written to the profile. Callers set
 * m_nPort before exec and read it after acceptance.
 */
#include "link/PortSettingsDlg.h"

#include "model/ShellServices.h"
#include "shell/HelpRouter.h"
#include "ui_PortSettingsDlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QSerialPortInfo>
#include <QSettings>

#include <algorithm>

namespace {

// Field widths in characters: room for the usual paths, and no wider than
// a dialog should grow; a longer path scrolls and shows whole as tooltip.
constexpr int kMinDeviceChars = 24;
// Also bounds the elided width of an environment-set path, which uses two characters less.
constexpr int kMaxDeviceChars = 56;

} // namespace

CPortSettingsDlg::CPortSettingsDlg(CShellServices& shell, QSettings& profile, QWidget* pParent)
    : QDialog(pParent), m_pUi(std::make_unique<Ui::CPortSettingsDlg>()), m_shell(shell),
      m_profile(profile) {
    m_pUi->setupUi(this);
    setObjectName("PortSettingsDlg");
    setProperty(CHelpRouter::kSectionProperty, "port");
    QStringList astrPaths;
    QStringList astrTexts;
    // Paths and display texts are kept in parallel, so index i of one matches index i of the
    // other.
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        astrPaths << info.systemLocation();
        astrTexts << DetectedText(info.systemLocation(), info.description());
    }
    // Environment and stored paths count toward the width too, so a long configured path is not
    // cut off.
    QStringList astrInSight = astrPaths;
    for (short nPort = kMinPort; nPort <= kMaxPort; ++nPort)
        astrInSight << QString::fromLocal8Bit(qgetenv(EnvironmentName(nPort).constData()))
                    << m_profile.value(ProfileKey(nPort)).toString();
    // A field's width is counted in x's; paths hold wider letters.
    const int nCharWidth = std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('x')));
    int nChars = kMinDeviceChars;
    for (const QString& strPath : astrInSight)
        nChars = std::max(nChars, fontMetrics().horizontalAdvance(strPath) / nCharWidth + 2);
    nChars = std::min(nChars, kMaxDeviceChars);
    // The tab chain starts at the port field, and each new box follows the one before it.
    QWidget* pPrevious = m_pUi->IDC_PORT;
    for (short nPort = kMinPort; nPort <= kMaxPort; ++nPort)
        AddDeviceBox(nPort, astrPaths, astrTexts, nChars, pPrevious);
}

// The list shows what each detected port is; picking one puts only its
// path into the field, and the path is what is kept.
void CPortSettingsDlg::AddDeviceBox(short nPort, const QStringList& astrPaths,
                                    const QStringList& astrTexts, int nChars, QWidget*& pPrevious) {
    // The box is parented to devicesBox, so Qt deletes it with the dialog; m_apDevice only points
    // at it.
    auto* pBox = new QComboBox(m_pUi->devicesBox);
    pBox->setObjectName(QString("IDC_DEVICE%1").arg(nPort));
    pBox->setEditable(true);
    // NoInsert keeps typed text out of the list; items carry the description as text and the path
    // as data.
    pBox->setInsertPolicy(QComboBox::NoInsert);
    pBox->setMinimumContentsLength(nChars);
    pBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    pBox->view()->setTextElideMode(Qt::ElideMiddle);
    for (qsizetype i = 0; i < astrPaths.size(); ++i)
        pBox->addItem(astrTexts[i], astrPaths[i]);
    // The placeholder shows the default device whenever the field is empty.
    pBox->lineEdit()->setPlaceholderText(DefaultDevice(nPort));
    // The field takes the focus for the box, so it carries the name too.
    const QString strName = QString("Device of COM%1").arg(nPort);
    pBox->setAccessibleName(strName);
    pBox->lineEdit()->setAccessibleName(strName);
    // A picked item puts its path, not its description, into the field.
    connect(pBox, &QComboBox::activated, pBox,
            [pBox](int nIndex) { pBox->setEditText(pBox->itemData(nIndex).toString()); });
    connect(pBox, &QComboBox::editTextChanged, pBox, [pBox](const QString& strText) {
        // Only enabled boxes follow the text, so the environment tooltip set on a disabled box
        // stays.
        if (pBox->isEnabled())
            pBox->setToolTip(strText);
    });
    m_pUi->devicesLayout->addRow(QString("COM%1").arg(nPort), pBox);
    setTabOrder(pPrevious, pBox);
    pPrevious = pBox;
    // Stored at nPort - 1, the same offset DeviceBox reads.
    m_apDevice[nPort - 1] = pBox;
}

CPortSettingsDlg::~CPortSettingsDlg() = default;

QLineEdit& CPortSettingsDlg::PortEdit() const { return *m_pUi->IDC_PORT; }

QComboBox& CPortSettingsDlg::DeviceBox(short nPort) const { return *m_apDevice[nPort - 1]; }

QString CPortSettingsDlg::ProfileKey(short nPort) { return QString("Ports/COM%1").arg(nPort); }

QString CPortSettingsDlg::DefaultDevice(short nPort) {
#ifdef Q_OS_WIN
    return QString("COM%1").arg(nPort);
#else
    // Example: COM1 gives /dev/ttyS0, since the number is lowered by one.
    return QString("/dev/ttyS%1").arg(nPort - 1);
#endif
}

QByteArray CPortSettingsDlg::EnvironmentName(short nPort) {
    return QString("CORVEL_COM%1").arg(nPort).toLatin1();
}

QString CPortSettingsDlg::DetectedText(const QString& strPath, const QString& strDescription) {
    // A blank description leaves the path alone; otherwise the result is the path, a dash, then
    // the trimmed description.
    if (strDescription.trimmed().isEmpty())
        return strPath;
    return strPath + QString::fromUtf8(" \u2014 ") + strDescription.trimmed();
}

void CPortSettingsDlg::showEvent(QShowEvent* pEvent) {
    // Filling waits for the first show so the m_nPort set after construction is displayed; the
    // flag stops later shows from overwriting edits.
    if (!m_bInitialised)
        OnInitDialog();
    QDialog::showEvent(pEvent);
}

void CPortSettingsDlg::OnInitDialog() {
    m_bInitialised = true;
    PortEdit().setText(QString::number(m_nPort));
    PortEdit().selectAll();
    PortEdit().setFocus();
    for (short nPort = kMinPort; nPort <= kMaxPort; ++nPort) {
        QComboBox& box = DeviceBox(nPort);
        QByteArray abEnvironment = qgetenv(EnvironmentName(nPort).constData());
        // A non-empty environment value wins over the stored profile path.
        if (!abEnvironment.isEmpty()) {
            ShowEnvironmentDevice(box, nPort, QString::fromLocal8Bit(abEnvironment));
            continue;
        }
        box.setEditText(m_profile.value(ProfileKey(nPort)).toString());
    }
}

// The field cannot be scrolled while it is read-only, so a path too long
// for it loses its middle, where device paths differ least.
void CPortSettingsDlg::ShowEnvironmentDevice(QComboBox& box, short nPort,
                                             const QString& strDevice) {
    box.setEnabled(false);
    const QFontMetrics metrics = box.lineEdit()->fontMetrics();
    box.setEditText(
        metrics.elidedText(strDevice, Qt::ElideMiddle,
                           metrics.horizontalAdvance(QLatin1Char('x')) * (kMaxDeviceChars - 2)));
    box.setToolTip(QString("%1\nSet by the environment variable %2")
                       .arg(strDevice, QString::fromLatin1(EnvironmentName(nPort))));
}

void CPortSettingsDlg::accept() {
    // An invalid number keeps the dialog open with the port field selected, and no device is
    // stored.
    if (!DoDataExchange()) {
        PortEdit().setFocus();
        PortEdit().selectAll();
        return;
    }
    StoreDevices();
    QDialog::accept();
}

bool CPortSettingsDlg::DoDataExchange() {
    bool bInteger = false;
    // Trimming accepts " 3 " as 3; non-numeric text fails the toInt check.
    int nPort = PortEdit().text().trimmed().toInt(&bInteger);
    if (!bInteger) {
        m_shell.MessageBox("Please enter an integer.", EBoxButtons::Ok, EBoxIcon::Exclamation);
        return false;
    }
    if (nPort < kMinPort || nPort > kMaxPort) {
        m_shell.MessageBox(QString("Please enter an integer between %1 and %2.")
                               .arg(kMinPort)
                               .arg(kMaxPort)
                               .toStdString(),
                           EBoxButtons::Ok, EBoxIcon::Exclamation);
        return false;
    }
    m_nPort = static_cast<short>(nPort);
    return true;
}

void CPortSettingsDlg::StoreDevices() {
    for (short nPort = kMinPort; nPort <= kMaxPort; ++nPort) {
        const QComboBox& box = DeviceBox(nPort);
        // Environment-locked boxes are skipped, so their stored profile value stays untouched.
        if (!box.isEnabled())
            continue;
        QString strDevice = box.currentText().trimmed();
        // An empty field removes the key rather than storing an empty path.
        if (strDevice.isEmpty())
            m_profile.remove(ProfileKey(nPort));
        else
            m_profile.setValue(ProfileKey(nPort), strDevice);
    }
    // sync writes the profile at once instead of waiting for QSettings to flush later.
    m_profile.sync();
}
