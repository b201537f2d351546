// The release notes are program content: plain texts in three languages, not looked up
// in the interface table, so that a change of wording never touches the interface keys.
#include "app/help/release_notes.h"

#include <array>

namespace bw {
namespace {

// The three texts of a note are positional: Portuguese, English, Spanish, in the member order of
// ReleaseNote. A swap compiles and shows the wrong language. The outer braces belong to std::array
// and the inner ones to the array it wraps; both are needed because the elements are themselves
// braced. The declared count must match the rows: a seventh row would not compile, while five rows
// under a count of six would leave a note of three empty views, shown as a bullet without text.
constexpr std::array<ReleaseNote, 6> k67{{
    {"Nova janela Atalhos, com todas as teclas do programa.",
     "New Shortcuts window, with every key of the program.",
     "Nueva ventana Atajos, con todas las teclas del programa."},
    {"Nova janela O que há de novo, com as mudanças das últimas versões.",
     "New What's new window, with the changes of the latest versions.",
     "Nueva ventana Novedades, con los cambios de las últimas versiones."},
    {"Copiar texto leva o texto das janelas de ajuda para a área de transferência.",
     "Copy text puts the text of the help windows on the clipboard.",
     "Copiar texto lleva el texto de las ventanas de ayuda al portapapeles."},
    {"Os links da janela Sobre abrem no navegador.",
     "The links of the About window open in the web browser.",
     "Los enlaces de la ventana Acerca de se abren en el navegador."},
    {"Esc fecha as janelas de ajuda abertas.",
     "Esc closes the open help windows.",
     "Esc cierra las ventanas de ayuda abiertas."},
    {"Interface em português, inglês e espanhol (Ajuda > Idioma).",
     "Interface in Portuguese, English and Spanish (Help > Language).",
     "Interfaz en portugués, inglés y español (Ayuda > Idioma)."},
}};

// Four notes become six paragraphs in whats_new_paragraphs: a blank one, the bold version and four
// bullets, in row order. The View menu is named here by hand in each language, so renaming that
// menu does not change this text.
constexpr std::array<ReleaseNote, 4> k66{{
    {"Caderno: uma página sem limite que cresce enquanto você escreve.",
     "Notebook: an endless page that grows while you write.",
     "Cuaderno: una página sin límite que crece mientras escribe."},
    {"Cinco cores de papel para o caderno.",
     "Five paper colours for the notebook.",
     "Cinco colores de papel para el cuaderno."},
    {"Grade de pontos no fundo da tela (menu Ver).",
     "Dot grid behind the page (View menu).",
     "Cuadrícula de puntos detrás de la página (menú Ver)."},
    {"O caderno pode ser exportado com ou sem a cor do papel.",
     "A notebook can be exported with or without its paper colour.",
     "El cuaderno se puede exportar con o sin el color del papel."},
}};

constexpr std::array<ReleaseNote, 2> k65{{
    {"O arquivo é salvo em segundo plano: o desenho continua enquanto ele é gravado.",
     "Files are saved in the background: drawing goes on while the file is written.",
     "El archivo se guarda en segundo plano: el dibujo sigue mientras se escribe."},
    {"O arquivo antigo só é substituído depois que o novo foi gravado por inteiro.",
     "The old file is replaced only once the new one is written in full.",
     "El archivo anterior solo se reemplaza cuando el nuevo se ha escrito entero."},
}};

// The table holds views of string literals and allocates nothing; whats_new_paragraphs copies a
// text into a std::string when it builds the run.
constexpr std::array<ReleaseNote, 4> k64{{
    {"Caneta, marcador e lápis, com pressão.",
     "Pen, marker and pencil, with pressure.",
     "Bolígrafo, marcador y lápiz, con presión."},
    {"Borracha de pixels com tamanho e opacidade.",
     "Pixel eraser with size and opacity.",
     "Goma de píxeles con tamaño y opacidad."},
    {"Borracha de objetos: apaga traços inteiros.",
     "Object eraser: removes whole strokes.",
     "Goma de objetos: borra trazos enteros."},
    {"Os traços de tinta ficam guardados no arquivo .bwnb como pontos.",
     "Ink strokes are kept in the .bwnb file as points.",
     "Los trazos de tinta se guardan en el archivo .bwnb como puntos."},
}};

// A single note still goes in an array, because Release::notes is a span and an array of one
// converts to it like the longer ones. It gives three paragraphs: blank, version, bullet.
constexpr std::array<ReleaseNote, 1> k63{{
    {"Cópias automáticas recuperam o trabalho não salvo na próxima abertura.",
     "Automatic copies bring unsaved work back at the next start.",
     "Las copias automáticas recuperan el trabajo no guardado en el próximo inicio."},
}};

constexpr std::array<ReleaseNote, 1> k62{{
    {"Captura da tela cheia, de um app ou de uma área.",
     "Capture of the full screen, of an app or of an area.",
     "Captura de la pantalla completa, de una aplicación o de un área."},
}};

constexpr std::array<ReleaseNote, 1> k61{{
    {"O conta-gotas pega uma cor de qualquer ponto da tela.",
     "The eyedropper picks a colour from any point of the screen.",
     "El cuentagotas toma un color de cualquier punto de la pantalla."},
}};

constexpr std::array<ReleaseNote, 2> k60{{
    {"Exportação para PSD com as camadas.",
     "Export to PSD with the layers.",
     "Exportación a PSD con las capas."},
    {"Exportação para PDF.",
     "Export to PDF.",
     "Exportación a PDF."},
}};

constexpr std::array<ReleaseNote, 1> k59{{
    {"Exportação de ícones ICO e ICNS em vários tamanhos.",
     "Export of ICO and ICNS icons in several sizes.",
     "Exportación de iconos ICO e ICNS en varios tamaños."},
}};

// Tenth row of kReleases, and so the last one whats_new_paragraphs takes. A release added at the
// top pushes it out of the window without any edit here, though release_notes still returns it.
constexpr std::array<ReleaseNote, 1> k58{{
    {"Abre arquivos PSD e PDF.",
     "Opens PSD and PDF files.",
     "Abre archivos PSD y PDF."},
}};

// Eleventh row, the first beyond the limit of ten. The notes from here down stay in the span of
// release_notes, so they still need all three texts: raising kWhatsNewReleases to 11 would bring
// this release in with its two bullets.
constexpr std::array<ReleaseNote, 2> k57{{
    {"Seta com ponta aberta, cheia ou vazada, e opção de duas pontas.",
     "Arrow with an open, solid or hollow head, and an option for two heads.",
     "Flecha con punta abierta, llena o hueca, y opción de dos puntas."},
    {"Retângulo com cantos arredondados.",
     "Rectangle with rounded corners.",
     "Rectángulo con esquinas redondeadas."},
}};

// A note with only two literals is still valid C++, since a member left out becomes an empty view;
// Spanish, being last, is the text that would come out blank.
constexpr std::array<ReleaseNote, 2> k56{{
    {"Polígonos: triângulo, pentágono, hexágono e estrela.",
     "Polygons: triangle, pentagon, hexagon and star.",
     "Polígonos: triángulo, pentágono, hexágono y estrella."},
    {"Preenchimento liso ou hachurado nas formas.",
     "Solid or hatched fill for shapes.",
     "Relleno liso o rayado en las formas."},
}};

constexpr std::array<ReleaseNote, 2> k55{{
    {"Caixas de texto com negrito, itálico e sublinhado.",
     "Text boxes with bold, italic and underline.",
     "Cuadros de texto con negrita, cursiva y subrayado."},
    {"Texto alinhado à esquerda, ao centro, à direita ou justificado.",
     "Text aligned left, centred, right or justified.",
     "Texto alineado a la izquierda, al centro, a la derecha o justificado."},
}};

constexpr std::array<ReleaseNote, 2> k54{{
    {"Escolha entre as fontes do sistema, com prévia.",
     "Choice of the system fonts, with a preview.",
     "Elección entre las fuentes del sistema, con vista previa."},
    {"Fundo colorido atrás do texto.",
     "Coloured background behind text.",
     "Fondo de color detrás del texto."},
}};

constexpr std::array<ReleaseNote, 2> k53{{
    {"Degradê linear com ângulo e ponto do meio.",
     "Linear gradient with an angle and a midpoint.",
     "Degradado lineal con ángulo y punto medio."},
    {"O degradê pode virar uma camada nova.",
     "A gradient can become a new layer.",
     "El degradado puede convertirse en una capa nueva."},
}};

constexpr std::array<ReleaseNote, 2> k52{{
    {"Seleção retangular ou elíptica, com cantos arredondados.",
     "Rectangular or elliptical selection, with rounded corners.",
     "Selección rectangular o elíptica, con esquinas redondeadas."},
    {"Somar ou subtrair da seleção.",
     "Add to or subtract from the selection.",
     "Sumar o restar de la selección."},
}};

constexpr std::array<ReleaseNote, 2> k51{{
    {"Expandir, contrair e contornar a seleção.",
     "Grow, shrink and border the selection.",
     "Expandir, contraer y bordear la selección."},
    {"Preencher e contornar a seleção com uma cor.",
     "Fill and stroke the selection with a colour.",
     "Rellenar y contornear la selección con un color."},
}};

constexpr std::array<ReleaseNote, 2> k50{{
    {"Selecionar e retirar por cor, com tolerância.",
     "Select and remove by colour, with a tolerance.",
     "Seleccionar y quitar por color, con tolerancia."},
    {"Selecionar tudo, inverter e selecionar de novo.",
     "Select all, invert and reselect.",
     "Seleccionar todo, invertir y volver a seleccionar."},
}};

constexpr std::array<ReleaseNote, 2> k49{{
    {"Transformar camada: mover, redimensionar e girar.",
     "Transform layer: move, resize and rotate.",
     "Transformar capa: mover, redimensionar y girar."},
    {"Guias de alinhamento ao mover uma camada.",
     "Alignment guides while moving a layer.",
     "Guías de alineación al mover una capa."},
}};

constexpr std::array<ReleaseNote, 2> k48{{
    {"Mesclar abaixo, duplicar e excluir camadas.",
     "Merge down, duplicate and delete layers.",
     "Combinar hacia abajo, duplicar y eliminar capas."},
    {"Opacidade e visibilidade de cada camada.",
     "Opacity and visibility of each layer.",
     "Opacidad y visibilidad de cada capa."},
}};

constexpr std::array<ReleaseNote, 2> k47{{
    {"Redimensionar a imagem com cinco filtros.",
     "Resize the image with five filters.",
     "Redimensionar la imagen con cinco filtros."},
    {"Girar e espelhar a imagem.",
     "Rotate and flip the image.",
     "Girar y voltear la imagen."},
}};

// The clipboard note corresponds to the NewFromClipboard entry of file_menu, which first checks
// that the clipboard holds a picture.
constexpr std::array<ReleaseNote, 2> k46{{
    {"Recortar a imagem na seleção.",
     "Crop the image to the selection.",
     "Recortar la imagen a la selección."},
    {"Nova imagem do conteúdo da área de transferência.",
     "New image from the clipboard.",
     "Nueva imagen desde el portapapeles."},
}};

// The three kinds of copy are separate calls in edit_menu: copy_page_image, copy_layer_image and
// copy_selection_image.
constexpr std::array<ReleaseNote, 2> k45{{
    {"Copiar a imagem, a camada ou a seleção e colar como camada nova.",
     "Copy the image, the layer or the selection and paste it as a new layer.",
     "Copiar la imagen, la capa o la selección y pegarla como capa nueva."},
    {"Colar texto cria uma caixa de texto.",
     "Pasting text makes a text box.",
     "Pegar texto crea un cuadro de texto."},
}};

// The second note is about the checkbox that history_entry draws in the File menu. It is enabled
// only while there is an undo or redo step, and drawing the menu with neither turns it off.
constexpr std::array<ReleaseNote, 2> k44{{
    {"Desfazer e refazer.",
     "Undo and redo.",
     "Deshacer y rehacer."},
    {"O histórico do Desfazer pode ir junto no arquivo .bwnb.",
     "The Undo history can be kept in the .bwnb file.",
     "El historial de Deshacer puede guardarse en el archivo .bwnb."},
}};

constexpr std::array<ReleaseNote, 2> k43{{
    {"Várias imagens abertas em abas.",
     "Several images open in tabs.",
     "Varias imágenes abiertas en pestañas."},
    {"Lista de arquivos recentes.",
     "List of recent files.",
     "Lista de archivos recientes."},
}};

constexpr std::array<ReleaseNote, 2> k42{{
    {"Pergunta antes de fechar uma imagem com alterações não salvas.",
     "Asks before closing an image with unsaved changes.",
     "Pregunta antes de cerrar una imagen con cambios sin guardar."},
    {"Arquivos podem ser arrastados para a janela.",
     "Files can be dropped on the window.",
     "Se pueden arrastrar archivos a la ventana."},
}};

// The quality slider in file_menu runs from 10 to 100. The note leaves the range out, so new
// limits need no change here, but it does name the File menu in each language.
constexpr std::array<ReleaseNote, 2> k41{{
    {"Salvar em PNG, JPEG, GIF, WebP, TIFF e BMP.",
     "Save as PNG, JPEG, GIF, WebP, TIFF and BMP.",
     "Guardar en PNG, JPEG, GIF, WebP, TIFF y BMP."},
    {"Qualidade JPEG ajustável no menu Arquivo.",
     "JPEG quality set in the File menu.",
     "Calidad JPEG ajustable en el menú Archivo."},
}};

// The percent sign is plain text: whats_new_paragraphs joins strings and formats nothing. An ImGui
// call that takes a format must get such a text through "%s", as the tooltip in history_entry
// does.
constexpr std::array<ReleaseNote, 2> k40{{
    {"Zoom com Ctrl e a roda do mouse.",
     "Zoom with Ctrl and the mouse wheel.",
     "Zoom con Ctrl y la rueda del ratón."},
    {"Ajustar à janela e zoom 100%.",
     "Fit to window and 100% zoom.",
     "Ajustar a la ventana y zoom 100%."},
}};

constexpr std::array<ReleaseNote, 2> k39{{
    {"Tela cheia no menu Ver.",
     "Full screen in the View menu.",
     "Pantalla completa en el menú Ver."},
    {"O painel lateral pode ser recolhido.",
     "The side panel can be folded away.",
     "El panel lateral se puede recoger."},
}};

// One array for seven releases, 32 to 38, which share a row in kReleases and so a single heading.
// Against the limit of ten, such a row takes one place, not seven.
constexpr std::array<ReleaseNote, 2> k32_38{{
    {"Temas Azul-noite e Clássico.",
     "Night blue and Classic themes.",
     "Temas Azul noche y Clásico."},
    {"O tamanho da janela é lembrado.",
     "The window size is remembered.",
     "Se recuerda el tamaño de la ventana."},
}};

constexpr std::array<ReleaseNote, 2> k31{{
    {"Estilos de cada ferramenta guardados nas preferências.",
     "The style of each tool is kept in the preferences.",
     "El estilo de cada herramienta se guarda en las preferencias."},
    {"Cores escolhidas com um seletor de matiz e saturação.",
     "Colours chosen with a hue and saturation picker.",
     "Colores elegidos con un selector de tono y saturación."},
}};

// No row stands for 30 between k31 and this one. A gap changes nothing, because
// whats_new_paragraphs goes by position and not by number.
constexpr std::array<ReleaseNote, 2> k29{{
    {"Camadas com nome, em lista no painel lateral.",
     "Named layers, listed in the side panel.",
     "Capas con nombre, en lista en el panel lateral."},
    {"Retas e círculos.",
     "Straight lines and circles.",
     "Rectas y círculos."},
}};

// The file extension is written out in each text, and history_entry adds it to its label as a
// literal too, so a new extension would mean editing both.
constexpr std::array<ReleaseNote, 1> k13{{
    {"Arquivo .bwnb com as camadas e os objetos.",
     "The .bwnb file, with the layers and the objects.",
     "El archivo .bwnb, con las capas y los objetos."},
}};

constexpr std::array<ReleaseNote, 1> k1{{
    {"Primeira versão: desenhar numa imagem e salvar.",
     "First version: draw on an image and save it.",
     "Primera versión: dibujar en una imagen y guardarla."},
}};

// The row order alone decides what counts as newest: nothing sorts or parses the version, which is
// display text and may be a range such as the one for k32_38. A new release therefore goes on top,
// with the count raised to 35. Raising the count without adding a row would leave a last element
// with an empty version and no notes. A row keeps only a pointer and a length into its note array,
// so that array has to be declared above and live as long as the table, as constants at namespace
// scope do.
constexpr std::array<Release, 34> kReleases{{
    {"0.1226.67", k67},
    {"0.1226.66", k66},
    {"0.1226.65", k65},
    {"0.1226.64", k64},
    {"0.1226.63", k63},
    {"0.1226.62", k62},
    {"0.1226.61", k61},
    {"0.1226.60", k60},
    {"0.1226.59", k59},
    {"0.1226.58", k58},
    {"0.1226.57", k57},
    {"0.1226.56", k56},
    {"0.1226.55", k55},
    {"0.1226.54", k54},
    {"0.1226.53", k53},
    {"0.1226.52", k52},
    {"0.1226.51", k51},
    {"0.1226.50", k50},
    {"0.1226.49", k49},
    {"0.1226.48", k48},
    {"0.1226.47", k47},
    {"0.1226.46", k46},
    {"0.1226.45", k45},
    {"0.1226.44", k44},
    {"0.1226.43", k43},
    {"0.1226.42", k42},
    {"0.1226.41", k41},
    {"0.1226.40", k40},
    {"0.1226.39", k39},
    {"0.1226.32 \u2013 0.1226.38", k32_38},
    {"0.1226.31", k31},
    {"0.1226.29", k29},
    {"0.1226.13", k13},
    {"0.1226.1", k1},
}};

}  // namespace

// Converts the array to a span without copying; the data has static storage, so the result stays
// valid for the whole run. For whats_new_paragraphs the 34 rows are cut to 10, which hold 6 + 4 +
// 2 + 4 + 1 + 1 + 1 + 2 + 1 + 1 = 23 notes. With the title line, ten blank lines and ten headings
// that makes 1 + 20 + 23 = 44 paragraphs.
std::span<const Release> release_notes() { return kReleases; }

}  // namespace bw
