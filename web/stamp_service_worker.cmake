# Writes OUT/sw.js from TEMPLATE with the list of FILES it serves offline and
# a version that changes whenever any of them does, and a version of the
# files fetched WHEN_NEEDED.
set(hashes "")
set(list "")
foreach(f ${FILES})
  file(SHA256 "${OUT}/${f}" h)
  string(APPEND hashes "${h}")
  string(APPEND list "  './${f}',\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 12 EG_VERSION_HASH)
set(EG_OFFLINE_FILES "  './',\n${list}")
# Files fetched only when needed are cached as they are fetched, in a cache
# named after them alone, so a new build of the game keeps them.
set(hashes "")
foreach(f ${WHEN_NEEDED})
  file(SHA256 "${OUT}/${f}" h)
  string(APPEND hashes "${h}")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 12 EG_WHEN_NEEDED_HASH)
configure_file("${TEMPLATE}" "${OUT}/sw.js" @ONLY)
