#pragma once

#include <QFile>
#include <QString>

// A small avrdude.conf: three programmers and four parts, one of them
// defined through a parent, whose signature and programming modes it shares.
inline const char* kFixtureCatalogue = R"(# avrdude.conf for tests
programmer
  id    = "zeta";
  desc  = "Zeta programmer";
  type  = "serial";
  prog_modes = PM_SPM;
;

programmer
  id    = "Alpha";
  desc  = "";
  type  = ;
;

programmer
  id    = "beta";
  desc  = "Beta";
  type  = "usb";
  prog_modes = PM_TPI | PM_ISP;
;

part
  id    = "t85";
  desc  = "ATtiny85";
  prog_modes = PM_ISP | PM_debugWIRE;
  signature = 0x1e 0x93 0x0b;
  memory "eeprom"
    size = 512;
  ;
  memory "flash"
    size = 8192;
  ;
  memory "lfuse"
    size = 1;
  ;
  memory "hfuse"
    size = 1;
  ;
  memory "efuse"
    size = 1;
  ;
;

part
  id    = "m8";
  desc  = "ATmega8";
  prog_modes = PM_SPM | PM_HVPP;
  signature = 0x1e 0x93 0x07;
  memory "eeprom"
    size = 512;
  ;
  memory "flash"
    size = 0x2000;
  ;
  memory "lfuse"
    size = 1;
  ;
  memory "hfuse"
    size = 1;
  ;
;

part parent "t85"
  id    = "t45";
  desc  = "ATtiny45";
  memory "flash"
    size = 4096;
  ;
;

part
  id    = "neg";
  desc  = "Negative";
  memory "flash"
    size = -1;
  ;
;
)";

// A bootloader, as avrdude.conf 7 describes one, to add to a catalogue.
inline const char* kBootloaderProgrammer = R"(
programmer
  id    = "boot";
  desc  = "A bootloader";
  type  = "arduino";
  prog_modes = PM_SPM;
;
)";

inline bool WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(content) == content.size();
}
