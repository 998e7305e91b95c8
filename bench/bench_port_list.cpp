// What opening the port list costs: filling it again from the devices present,
// beside listing the device folder bare. Run on the machine's own /dev and on
// a folder of many USB serial devices with their by-id links.

#include "figures.h"
#include "platform/combo_list.h"
#include "platform/port_list_refresher.h"
#include "platform/port_names.h"
#include "platform/serial_ports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <dirent.h>
#include <memory>
#include <string>

namespace {

constexpr int kManyDevices = 32;

std::string g_manyDevices;

const std::string& Folder(const benchmark::State& state)
{
    static const std::string dev = "/dev";
    return state.range(0) == 0 ? dev : g_manyDevices;
}

void BM_ListFolderBare(benchmark::State& state)
{
    for (auto _ : state) {
        int entries = 0;
        if (DIR* dir = ::opendir(Folder(state).c_str())) {
            while (::readdir(dir) != nullptr) {
                ++entries;
            }
            ::closedir(dir);
        }
        benchmark::DoNotOptimize(entries);
    }
}

void BM_PortListEntries(benchmark::State& state)
{
    std::size_t ports = 0;
    for (auto _ : state) {
        ports = PortListEntries(Folder(state)).size();
        benchmark::DoNotOptimize(ports);
    }
    state.counters["ports"] = static_cast<double>(ports);
}

// The same entries, each named from the machine's sysfs.
void BM_NamedPortListEntries(benchmark::State& state)
{
    std::size_t ports = 0;
    for (auto _ : state) {
        ports = NamedPortListEntries(Folder(state), "/sys", {}).size();
        benchmark::DoNotOptimize(ports);
    }
    state.counters["ports"] = static_cast<double>(ports);
}

void BM_RefillOnOpening(benchmark::State& state)
{
    ComboList list(true);
    list.SetEditable(true);
    list.setEditText(QStringLiteral("/dev/ttyUSB0"));
    PortListRefresher refresher;
    refresher.Follow(&list, Folder(state));
    for (auto _ : state) {
        refresher.Refill();
    }
    state.counters["ports"] = static_cast<double>(list.GetCount());
}

// Argument 0: the machine's /dev; 1: many USB serial devices.
BENCHMARK(BM_ListFolderBare)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PortListEntries)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NamedPortListEntries)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefillOnOpening)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

std::unique_ptr<QApplication> g_application;
std::unique_ptr<QTemporaryDir> g_devices;

// A device folder with many USB serial devices and their by-id names.
const BeforeFigures kDevices([](int& argc, char** argv) {
    g_application = std::make_unique<QApplication>(argc, argv);
    g_devices = std::make_unique<QTemporaryDir>();
    QDir(g_devices->path()).mkpath("serial/by-id");
    for (int i = 0; i < kManyDevices; ++i) {
        const QString name = QStringLiteral("ttyUSB%1").arg(i);
        // A terminal is a character device; /dev/null stands in for it.
        QFile::link("/dev/null", g_devices->filePath(name));
        QFile::link("../../" + name,
                    g_devices->filePath(
                        QStringLiteral("serial/by-id/usb-FTDI_FT232R_USB_UART_A%1-if00-port0")
                            .arg(i, 6, 10, QLatin1Char('0'))));
    }
    g_manyDevices = g_devices->path().toStdString();
    return true;
});

const AfterFigures kDevicesGone([] {
    g_devices.reset();
    g_application.reset();
});

} // namespace
