// Another program on the terminal's store, as a backup tool or a support
// person's sqlcipher would be: opens it with the key, runs one query, prints
// the first column of its first row and closes (a last connection's close
// checkpoints and removes the -wal when it sees no other connection).
//
//   lector_almacen <store> <key> <query>

#include <sqlite3.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: lector_almacen <store> <key> <query>\n");
    return 2;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* consulta = nullptr;
  if (rc == SQLITE_OK) rc = sqlite3_key(db, argv[2], static_cast<int>(std::strlen(argv[2])));
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA cipher = 'aes-128-cbc'", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, argv[3], -1, &consulta, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(consulta);
    if (rc == SQLITE_ROW) {
      const unsigned char* texto = sqlite3_column_text(consulta, 0);
      std::printf("%s\n", texto ? reinterpret_cast<const char*>(texto) : "");
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  if (rc != SQLITE_OK) std::fprintf(stderr, "%s\n", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  sqlite3_finalize(consulta);
  const int cierre = sqlite3_close(db);
  return rc == SQLITE_OK && cierre == SQLITE_OK ? 0 : 1;
}
