#pragma once

// What lies at a path where a plain file should be: the file layer's reasons and the data
// folder's lacks say it alike.

namespace kestrova {

/// What lies at a path in place of a plain file.
enum class NotAFile {
  Nothing,        // nothing is there
  Folder,         // a folder
  NamedPipe,      // a named pipe
  Device,         // a character or block device
  Socket,         // a socket
  SymbolicLink,   // a symbolic link, where links are not followed
  LinkToNothing,  // a symbolic link whose target is missing
  PipeOrDevice,   // a named pipe or a device, as Wine reports both
  Other,          // anything else that is no plain file
};

}  // namespace kestrova
