# bw_embed(target symbol file): links the bytes of `file` into `target` as
#   extern "C" const unsigned char <symbol>[]; extern "C" const unsigned long long <symbol>_size;
function(bw_embed target symbol file)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/embed_${symbol}.S")
  file(WRITE "${out}.in"
"  .section .rodata
  .global ${symbol}
  .global ${symbol}_size
  .balign 16
${symbol}:
  .incbin \"${file}\"
1:
  .balign 8
${symbol}_size:
  .quad 1b - ${symbol}
  .section .note.GNU-stack,\"\",@progbits
")
  configure_file("${out}.in" "${out}" COPYONLY)
  set_source_files_properties("${out}" PROPERTIES OBJECT_DEPENDS "${file}")
  target_sources(${target} PRIVATE "${out}")
endfunction()
