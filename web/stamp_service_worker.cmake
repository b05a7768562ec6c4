# Writes OUT/sw.js from TEMPLATE with the list of FILES it serves offline and
# a version that changes whenever any of them does.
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
configure_file("${TEMPLATE}" "${OUT}/sw.js" @ONLY)
